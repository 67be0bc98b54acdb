#pragma once
// The pseudo-locale "en-XA": every text in its English form, accented, bracketed and about 40 %
// longer, so that a look at the screens shows a text that is not marked for translation (it stays
// plain), one that is clipped (its closing bracket is missing) and one that has no room to grow.

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace PseudoLocale {

inline constexpr auto name = "en-XA";

// Whether the first of the user's UI languages is the pseudo-locale.
bool asked(const QLocale& user);

// The pseudo form of an English text: letters accented, the placeholders "%1", "%n" and "%L1" kept
// as they are, then marks (" ~~~~~ ~~") to about 140 % of the length, all in brackets. A text without
// letters stays.
QString stretch(const QString& text);

// Answers every message with the stretched form of what english answers (its source when the
// English catalogue leaves the message as it is).
class Translator : public QTranslator {
public:
    explicit Translator(const QTranslator& english)
        : m_english(english) {}

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    const QTranslator& m_english;
};

} // namespace PseudoLocale
