#pragma once

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "records/dwm_records.h"

class DebounceTimer;

// The security screen's password check: the typed text, hidden or shown, checked against the
// leaked-password corpus once the typing pauses, and the status line under the input. Only the
// digest leaves the device (Brain::checkPassword); nothing here is logged.
class PasswordCheckerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The security screen makes its password checker.")
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool obscure READ obscure NOTIFY obscureChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY statusChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY statusChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusChanged)
    Q_PROPERTY(QString statusGlyph READ statusGlyph NOTIFY statusChanged)
    Q_PROPERTY(QColor tone READ tone NOTIFY statusChanged)
    Q_PROPERTY(QColor titleTone READ titleTone NOTIFY statusChanged)
    Q_PROPERTY(QString toggleName READ toggleName NOTIFY obscureChanged)
    Q_PROPERTY(QString toggleGlyph READ toggleGlyph NOTIFY obscureChanged)
    Q_PROPERTY(int maxLength READ maxLength CONSTANT)

public:
    // The status line's rows, in the order they are chosen.
    enum class Status { Checking, Failed, Idle, Leaked, NotLeaked };
    Q_ENUM(Status)

    static constexpr int checkDelayMs = 450;
    static constexpr int maxChars = 128;

    explicit PasswordCheckerState(QObject* parent = nullptr);
    ~PasswordCheckerState() override;

    // A breach count as the status line writes it: 999, 1.0k, 1000.0k, 2.0M.
    static QString fmt(qint64 count);

    QString text() const { return m_text; }
    // Every change of the input; longer text is cut to the limit.
    void setText(const QString& text);
    bool obscure() const { return m_obscure; }
    bool checking() const { return m_checking; }
    Status status() const;
    QString statusTitle() const;
    QString statusText() const;
    QString statusGlyph() const;
    // The state colour: the icon's, and the input's focused border.
    QColor tone() const;
    QColor titleTone() const;
    QString toggleName() const;
    QString toggleGlyph() const;
    int maxLength() const { return maxChars; }
    std::optional<PasswordCheckResult> result() const { return m_result; }
    std::optional<QString> checkError() const { return m_checkError; }

    // Replaces the delay's clock; the state takes ownership.
    void setDebounce(DebounceTimer* debounce);
    DebounceTimer* debounce() const { return m_debounce; }

    Q_INVOKABLE void toggleObscure();

signals:
    void textChanged();
    void obscureChanged();
    void statusChanged();

private:
    void onChanged();
    QCoro::Task<> runCheck();
    void clearOutcome();

    QString m_text;
    bool m_obscure = true;
    bool m_checking = false;
    std::optional<PasswordCheckResult> m_result;
    std::optional<QString> m_checkError;
    DebounceTimer* m_debounce = nullptr;
};
