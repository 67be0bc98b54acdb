/*
 * Finds the wording of a notice in a constant table and translates it on request, along with the
 * fixed labels of the actions and the quit question. Summary and body are separate calls; both
 * find their row through noticeText and translate through Texts. Nothing is cached, so a call
 * answers in the language installed at that moment.
 */
#include "desktop/desktop_texts.h"

#include <QCoreApplication>

namespace {

struct NoticeText {
    NoticeKind kind;
    const char* summary;
    const char* body;
    // While the kill switch holds the traffic back, where that changes what the body says.
    const char* blockedBody = nullptr;
};

// QT_TRANSLATE_NOOP only marks the literals for extraction. Its context must match the one Texts
// declares, or tr() finds no translation and returns the English text.
constexpr NoticeText noticeTexts[] = {
    {NoticeKind::connected, QT_TRANSLATE_NOOP("DesktopTexts", "You're protected"),
     QT_TRANSLATE_NOOP("DesktopTexts", "Pelmora VPN is connected to %1.")},
    {NoticeKind::dropped, QT_TRANSLATE_NOOP("DesktopTexts", "VPN connection lost"),
     QT_TRANSLATE_NOOP("DesktopTexts", "The connection to %1 dropped. Your traffic is not protected."),
     QT_TRANSLATE_NOOP(
         "DesktopTexts",
         "The connection to %1 dropped. The kill switch blocks your traffic until the VPN is back.")},
    {NoticeKind::back, QT_TRANSLATE_NOOP("DesktopTexts", "You're protected again"),
     QT_TRANSLATE_NOOP("DesktopTexts", "Pelmora VPN is connected to %1 again.")},
    {NoticeKind::stillRunning, QT_TRANSLATE_NOOP("DesktopTexts", "Pelmora VPN is still running"),
     QT_TRANSLATE_NOOP(
         "DesktopTexts",
         "You are still protected. Open Pelmora or disconnect from its icon in the status area.")},
};

const NoticeText& noticeText(NoticeKind kind) {
    for (const NoticeText& text : noticeTexts)
        if (text.kind == kind) return text;
    // Reached only by a kind without a row: a new NoticeKind needs its own row, or it shows the
    // connected text.
    return noticeTexts[0];
}

struct Texts {
    Q_DECLARE_TR_FUNCTIONS(DesktopTexts)
};

} // namespace

namespace DesktopTexts {

QString noticeSummary(NoticeKind kind) {
    return Texts::tr(noticeText(kind).summary);
}

QString noticeBody(NoticeKind kind, const QString& locationName, bool blocked) {
    const NoticeText& text = noticeText(kind);
    // A kind without a blockedBody keeps its usual body even when blocked.
    const QString body = Texts::tr(blocked && text.blockedBody ? text.blockedBody : text.body);
    // The stillRunning body has no %1, and arg() on such a text would log a missing-argument
    // warning.
    return body.contains(QLatin1String("%1")) ? body.arg(locationName) : body;
}

QString reconnectAction() {
    return Texts::tr("Reconnect");
}

QString showWindowAction() {
    return Texts::tr("Open");
}

QString connect() {
    return Texts::tr("Connect");
}

QString disconnect() {
    return Texts::tr("Disconnect");
}

QString showWindow() {
    return Texts::tr("Show Pelmora VPN");
}

QString quit() {
    return Texts::tr("Quit");
}

QString quitConnectedTitle() {
    return Texts::tr("Quit while connected?");
}

QString quitConnectedMessage() {
    return Texts::tr("The VPN stays on when Pelmora VPN quits, but then nothing shows it "
                     "or turns it off until you open Pelmora VPN again.");
}

QString disconnectAndQuit() {
    return Texts::tr("Disconnect and quit");
}

QString quitAndStayConnected() {
    return Texts::tr("Quit and stay connected");
}

QString recentLocation(const QString& flag, const QString& name) {
    return Texts::tr("%1  %2").arg(flag, name);
}

} // namespace DesktopTexts
