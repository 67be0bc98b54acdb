// What a screen reader hears on a real desktop: the app on an X server, inside a D-Bus session
// whose accessibility bus (and its registry) D-Bus starts on demand. The test registers as a
// listener for "showing" changes, as Orca does, and hears a snack bar and a result card as they
// appear: their role and name over the accessibility bus.
#include "support/qml_fixture.h"
#include "ui/snack_bar.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QQuickItem>
#include <QtTest>
#include <algorithm>

namespace {

// One "showing" change as the bus carried it, once its role and name have come back.
struct Heard {
    QString role;
    QString name;
};

} // namespace

class AnnouncementsAtSpiTest : public QObject {
    Q_OBJECT

    QDBusConnection m_bus{QString()};
    QList<Heard> m_heard;

    bool heard(const QString& role, const QString& name) const {
        return std::any_of(m_heard.cbegin(), m_heard.cend(),
                           [&](const Heard& one) { return one.role == role && one.name == name; });
    }

    QString said() const {
        QStringList lines;
        for (const Heard& one : m_heard)
            lines << one.role + QStringLiteral(" \"") + one.name + u'"';
        return lines.join(u'|');
    }

    // Asks the object that changed for its role and name, without blocking this thread (the app
    // answering is this same thread).
    void ask(const QString& service, const QString& path) {
        auto role = m_bus.asyncCall(QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetRoleName")));
        QDBusMessage nameCall = QDBusMessage::createMethodCall(
            service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        nameCall << QStringLiteral("org.a11y.atspi.Accessible") << QStringLiteral("Name");
        auto name = m_bus.asyncCall(nameCall);
        auto* watcher = new QDBusPendingCallWatcher(name, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, role, name, watcher]() mutable {
            watcher->deleteLater();
            role.waitForFinished();
            const QDBusPendingReply<QString> roleReply = role;
            const QDBusPendingReply<QDBusVariant> nameReply = name;
            if (roleReply.isValid() && nameReply.isValid())
                m_heard.append({roleReply.value(), nameReply.value().variant().toString()});
        });
    }

private slots:
    void stateChanged(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        if (arguments.size() >= 2 && arguments.at(0).toString() == QLatin1String("showing") &&
            arguments.at(1).toInt() == 1)
            ask(message.service(), message.path());
    }

    void initTestCase() {
        // The accessibility bus of this session, started by D-Bus on the first question.
        const QDBusReply<QString> address = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                           QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        QVERIFY2(address.isValid(), qPrintable(address.error().message()));
        m_bus = QDBusConnection::connectToBus(address.value(), QStringLiteral("listener"));
        QVERIFY2(m_bus.isConnected(), qPrintable(m_bus.lastError().message()));
        QVERIFY(m_bus.connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                              QStringLiteral("StateChanged"), this, SLOT(stateChanged(QDBusMessage))));
        // A reader tells the registry what it listens to; the app sends only those events.
        QDBusMessage registration = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
            QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
        registration << QStringLiteral("object:state-changed:showing");
        const QDBusMessage registered = m_bus.call(registration);
        QVERIFY2(registered.type() == QDBusMessage::ReplyMessage, qPrintable(registered.errorMessage()));
        testing::prepareQmlEnvironment();
    }

    void resultsAreHeardAsTheyAppear() {
        testing::QmlFixture fixture;
        QVERIFY(
            fixture.loadInline("Item { SnackBarHost {} VerdictCard { objectName: \"card\"; visible: false; "
                               "width: 420; verdict: \"clean\"; title: \"No malware found\"; body: "
                               "\"All clear.\" } }"));
        QVERIFY(fixture.waitForFrame());
        // The bridge turns on once it has found the accessibility bus.
        QTRY_VERIFY(QAccessible::isActive());
        SnackBar::instance().show(QStringLiteral("Now monitoring a@b.test"));
        QTRY_VERIFY2(heard(QStringLiteral("notification"), QStringLiteral("Now monitoring a@b.test")),
                     qPrintable(said()));
        // One that follows at once, while the bar stays up, is said as well.
        SnackBar::instance().show(QStringLiteral("Email removed"));
        SnackBar::instance().dismiss();
        QTRY_VERIFY2(heard(QStringLiteral("notification"), QStringLiteral("Email removed")),
                     qPrintable(said()));
        QVERIFY(!heard(QStringLiteral("notification"), QStringLiteral("No malware found")));
        fixture.find<QQuickItem>(QStringLiteral("card"))->setVisible(true);
        QTRY_VERIFY2(heard(QStringLiteral("notification"), QStringLiteral("No malware found")),
                     qPrintable(said()));
        SnackBar::instance().dismiss();
    }
};

QTEST_MAIN(AnnouncementsAtSpiTest)
#include "tst_announcements_atspi.moc"
