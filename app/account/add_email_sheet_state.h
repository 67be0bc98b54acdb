#pragma once

#include "platform/one_shot.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

// The sheet that asks for an address to monitor. It answers once: the trimmed address, or nothing
// when it was dismissed.
class AddEmailSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The security screen opens the sheet.")
    Q_PROPERTY(QString sheetError READ sheetError NOTIFY sheetErrorChanged)

public:
    // The trimmed address, or nothing.
    using Answer = OneShot<std::optional<QString>>;

    explicit AddEmailSheetState(QObject* parent = nullptr);

    // Stricter than looksLikeEmail: no white space and one at sign, with a dot after it.
    static bool valid(const QString& trimmed);

    QString sheetError() const { return m_sheetError; }
    bool answered() const { return m_answered; }
    // Awaited by whoever opened the sheet.
    std::shared_ptr<Answer> answer() const { return m_answer; }

    // Typing clears the error.
    Q_INVOKABLE void edited();
    // Closes with the trimmed address when it is valid, else shows the error.
    Q_INVOKABLE void submit(const QString& text);
    // Any other way of closing: no address.
    Q_INVOKABLE void dismiss();

signals:
    void sheetErrorChanged();

private:
    void finish(std::optional<QString> address);

    QString m_sheetError;
    bool m_answered = false;
    std::shared_ptr<Answer> m_answer = Answer::create();
};
