#include "pseudo_locale.h"

#include <QStringList>
#include <cmath>

namespace PseudoLocale {

namespace {

// Each ASCII letter's accented twin, a to z.
constexpr char16_t lower[] = u"ȧƀƈḓḗƒɠħīĵķŀḿƞǿƥɋřşŧŭṽẇẋẏẑ";
constexpr char16_t upper[] = u"ȦƁƇḒḖƑƓĦĪĴĶĿḾȠǾƤɊŘŞŦŬṼẆẊẎẐ";

// The length of the placeholder that starts at i ("%1", "%L2", "%n"), 0 when none does.
qsizetype placeholderAt(const QString& text, qsizetype i) {
    if (text.at(i) != u'%') return 0;
    qsizetype j = i + 1;
    if (j < text.size() && text.at(j) == u'L') ++j;
    if (j < text.size() && text.at(j) == u'n') return j + 1 - i;
    const qsizetype digits = j;
    while (j < text.size() && text.at(j).isDigit())
        ++j;
    return j > digits ? j - i : 0;
}

bool hasLetters(const QString& text) {
    for (const QChar c : text)
        if (c.isLetter()) return true;
    return false;
}

} // namespace

bool asked(const QLocale& user) {
    const QStringList languages = user.uiLanguages();
    return !languages.isEmpty() &&
           languages.constFirst().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString stretch(const QString& text) {
    if (!hasLetters(text)) return text;
    QString accented;
    accented.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        if (const qsizetype kept = placeholderAt(text, i)) {
            accented += text.mid(i, kept);
            i += kept;
            continue;
        }
        const char16_t c = text.at(i).unicode();
        if (c >= u'a' && c <= u'z')
            accented += QChar(lower[c - u'a']);
        else if (c >= u'A' && c <= u'Z')
            accented += QChar(upper[c - u'A']);
        else
            accented += QChar(c);
        ++i;
    }
    // The brackets and the space count towards the 40 %; short texts grow by at least two marks, as
    // short words do most in other languages.
    const qsizetype padding = std::max<qsizetype>(2, qsizetype(std::ceil(text.size() * 0.4)) - 3);
    // In words of five marks, as a line of text can break between words but not inside one.
    QString marks(padding, u'~');
    for (qsizetype i = 5; i < padding - 1; i += 6)
        marks[i] = u' ';
    return u'[' + accented + u' ' + marks + u']';
}

QString Translator::translate(const char* context, const char* sourceText, const char* disambiguation,
                              int n) const {
    QString english = m_english.translate(context, sourceText, disambiguation, n);
    if (english.isEmpty()) english = QString::fromUtf8(sourceText);
    return stretch(english);
}

} // namespace PseudoLocale
