// The Threat Protection screen when the backend refuses or cannot be reached: the tap reverts,
// the failure is logged and shown. A scripted server answers exactly what each case needs.
#include "backend/brain.h"
#include "build_config.h"
#include "platform/app_identity.h"
#include "platform/app_settings.h"
#include "support/screen_sizes.h"
#include "support/scripted_server.h"
#include "support/wait_task.h"
#include "threat/threat_screen_driver.h"
#include "ui/snack_bar.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr auto userId = "6f0c1d2e-0000-4000-8000-000000000001";

// The reply to the sign-in request. Both expiry fields lie one hour ahead, expires_at being
// counted from the clock at the time of the call, so the session is not past its expiry whenever
// the test is run.
QByteArray sessionJson() {
    return QJsonDocument(QJsonObject{{"access_token", "access-1"},
                                     {"token_type", "bearer"},
                                     {"expires_in", 3600},
                                     {"expires_at", QDateTime::currentSecsSinceEpoch() + 3600},
                                     {"refresh_token", "refresh-1"},
                                     {"user", QJsonObject{{"id", userId}, {"email", "ann@example.com"}}}})
        .toJson(QJsonDocument::Compact);
}

// A reply with nothing but the drop flag set. It stands in for a JSON answer when a case plays a
// backend that cannot be reached.
ScriptedServer::Reply dropped() {
    ScriptedServer::Reply reply;
    reply.drop = true;
    return reply;
}
} // namespace

class ThreatScreenRefusedTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        AppIdentity::apply();
        // The test windows show what the screens post, as the app root's does.
        SnackBar::instance().showNotices(*this);
        qputenv("PELMORA_SCREENSHOT_DIR", QByteArray(PELMORA_BINARY_DIR "/screenshots/threat"));
        m_server = new ScriptedServer(this);
        // Both overrides are set before Brain is initialized, and the token reply is scripted
        // before signIn asks for it, so that start-up and sign-in can find the scripted server.
        AppSettings::instance().setBackendOverride(m_server->baseUrl());
        AppSettings::instance().setAnonKeyOverride(QStringLiteral("anon-test-key"));
        test_support::waitTask(Brain::instance().initialize());
        m_server->script("POST", "/auth/v1/token", ScriptedServer::json(200, sessionJson()));
        test_support::waitTask(
            Brain::instance().signIn(QStringLiteral("ann@example.com"), QStringLiteral("pw")));
        QVERIFY(Brain::instance().currentSession());
    }

    void failedSaveReverts_data() {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("save refused") << true;
        QTest::newRow("backend unreachable") << false;
    }

    void failedSaveReverts() {
        QFETCH(bool, reachable);
        // One server serves both rows. Without this, the first row's error report would still be
        // listed in the second, and the count below would be 2 instead of 1.
        m_server->clearRequests();
        // Reading the profile succeeds in both rows, so the screen can settle first; only the save
        // and the error report are answered differently.
        m_server->script("GET", "/rest/v1/profiles", ScriptedServer::json(200, "[]"));
        m_server->script("PATCH", "/rest/v1/profiles",
                         reachable ? ScriptedServer::json(500, R"({"message":"storage is down"})")
                                   : dropped());
        m_server->script("POST", "/rest/v1/client_errors",
                         reachable ? ScriptedServer::json(201, "") : dropped());

        ThreatScreenDriver driver;
        QVERIFY(driver.screen);
        // The state is an optional, so it may hold no value at first. The click has to wait until
        // it is true, the value that the failed save must come back to.
        QTRY_COMPARE_WITH_TIMEOUT(driver.state->enabled(), std::optional<bool>(true), 5000);
        // The spy starts after the screen has settled and before the click, so the single notice
        // counted below is the one the click led to.
        QSignalSpy shown(&SnackBar::instance(), &SnackBar::shown);
        QCOMPARE(driver.buttonText(), QStringLiteral("Turn off"));
        QMetaObject::invokeMethod(driver.item("mainButton"), "clicked");
        // Checked straight after the click, before the event loop runs again and can bring the
        // reply that ends the busy state.
        QVERIFY(driver.buttonBusy());
        QVERIFY(driver.fixture.waitForFrame());
        QTRY_COMPARE_WITH_TIMEOUT(shown.count(), 1, 10000);
        QVERIFY(!driver.state->saving());
        QCOMPARE(driver.state->enabled(), std::optional<bool>(true));
        QCOMPARE(driver.buttonText(), QStringLiteral("Turn off"));
        QCOMPARE(shown.first().at(1).value<SnackBar::Look>(), SnackBar::Error);
        const QString text = shown.first().at(0).toString();
        // The prefix is 16 characters long, so a size above 16 means that some failure text
        // follows it.
        QVERIFY2(text.startsWith(QStringLiteral("Could not save: ")) && text.size() > 16, qPrintable(text));

        // The report names the area, the message and the failure's text; unreachable, no row is kept.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->requestsTo("/rest/v1/client_errors").size(), 1, 5000);
        // The unreachable row reads its report here too: the server lists the request with its
        // body even though the reply was dropped.
        const QJsonObject row =
            QJsonDocument::fromJson(m_server->requestsTo("/rest/v1/client_errors").first().body).object();
        QCOMPARE(row.value("area").toString(), QStringLiteral("threat_protection"));
        QCOMPARE(row.value("message").toString(), QStringLiteral("toggle_failed"));
        QCOMPARE(QStringLiteral("Could not save: ") + row.value("detail").toString(), text);
        // Only the refused row has a known cause to look for, the message scripted in its 500
        // reply.
        if (reachable) QVERIFY(text.contains(QStringLiteral("storage is down")));
        QVERIFY(driver.fixture.waitForFrame());
        const QString name =
            reachable ? QStringLiteral("threat-save-refused") : QStringLiteral("threat-unreachable");
        for (const testing::ScreenSize& size : testing::screenSizes)
            QVERIFY(testing::showAtSize(driver.fixture, size, name));
    }

private:
    ScriptedServer* m_server = nullptr;
};

QTEST_MAIN(ThreatScreenRefusedTest)
#include "tst_threat_screen_refused.moc"
