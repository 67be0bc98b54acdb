#pragma once

#include "platform/desktop.h"

#include <QObject>
#include <QString>
#include <QUrl>

// Shares a text with a subject. Where the desktop has a share sheet it is the sheet's; a Linux
// desktop has none, so there the share becomes a new mail through the URL opener. Every share is
// announced.
class Share : public QObject {
    Q_OBJECT

public:
    static Share& instance();

    // How a share leaves the app on the given desktop.
    enum class Medium { Sheet, Mail };
    static Medium medium(Desktop desktop) { return hasShareSheet(desktop) ? Medium::Sheet : Medium::Mail; }

    // The share as a new mail: "mailto:?subject=…&body=…", both percent-encoded.
    static QUrl mailUrl(const QString& text, const QString& subject);

    // The opener's answer is not waited for and not reported.
    Q_INVOKABLE void share(const QString& text, const QString& subject = {});

signals:
    void shared(const QString& text, const QString& subject);

private:
    Share() = default;
};
