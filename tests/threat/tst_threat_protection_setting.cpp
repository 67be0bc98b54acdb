// The home screen's Threat Protection switch against the devserver.
#include "backend/brain.h"
#include "platform/notices.h"
#include "support/signed_in_devserver.h"
#include "support/wait_task.h"
#include "threat/threat_protection_setting.h"

#include <QSignalSpy>
#include <QTest>

// The cases share one devserver and one signed-in account, so a case that turns the switch on or
// signs out undoes it at its end.
class ThreatProtectionSettingTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void loadReadsTheAccount();
    void saveSticks();
    void saveFailureReverts_data();
    void saveFailureReverts();

private:
    std::unique_ptr<DevServerFixture> m_server;
};

void ThreatProtectionSettingTest::initTestCase() {
    m_server = test_support::signedInDevServer();
    // A known value on the account, which the first case expects to read back.
    test_support::waitTask(Brain::instance().setThreatProtection(false));
}

void ThreatProtectionSettingTest::loadReadsTheAccount() {
    ThreatProtectionSetting setting;
    // Not read yet is an invalid QVariant, which differs from a switch read as off.
    QCOMPARE(setting.enabledValue(), QVariant());
    QSignalSpy changed(&setting, &ThreatProtectionSetting::enabledChanged);
    setting.load();
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 5000);
    QCOMPARE(setting.enabled(), std::optional<bool>(false));
    QCOMPARE(setting.enabledValue(), QVariant(false));
}

void ThreatProtectionSettingTest::saveSticks() {
    ThreatProtectionSetting setting;
    QSignalSpy errors(&Notices::instance(), &Notices::posted);
    setting.set(true);
    // The new value shows at once, before the event loop has run to bring an answer.
    QCOMPARE(setting.enabled(), std::optional<bool>(true));
    // Asks the account, since the setting already reads true whether or not the save arrived.
    QTRY_VERIFY_WITH_TIMEOUT(test_support::waitTask(Brain::instance().getThreatProtectionEnabled()), 5000);
    QVERIFY(errors.isEmpty());
    QCOMPARE(setting.enabled(), std::optional<bool>(true));
    test_support::waitTask(Brain::instance().setThreatProtection(false));
}

// A refused save must go back to what was shown before: false once read, or no value at all when
// never read.
void ThreatProtectionSettingTest::saveFailureReverts_data() {
    QTest::addColumn<bool>("read");
    QTest::newRow("read before") << true;
    QTest::newRow("never read") << false;
}

void ThreatProtectionSettingTest::saveFailureReverts() {
    QFETCH(bool, read);
    ThreatProtectionSetting setting;
    if (read) {
        setting.load();
        QTRY_VERIFY_WITH_TIMEOUT(setting.enabled().has_value(), 5000);
    }
    const std::optional<bool> before = setting.enabled();
    // Collects each value shown, beginning with the present one, so the comparison below proves
    // both the early change and its undoing: false, true, false for "read before".
    QList<std::optional<bool>> shown{before};
    connect(&setting, &ThreatProtectionSetting::enabledChanged, this, [&] { shown << setting.enabled(); });
    QSignalSpy errors(&Notices::instance(), &Notices::posted);
    // Signed out, saving is refused.
    test_support::waitTask(Brain::instance().signOut());
    setting.set(true);
    // The values are compared without a further wait, so the old one must be back by the time the
    // notice is seen.
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 5000);
    QCOMPARE(shown, (QList<std::optional<bool>>{before, true, before}));
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Could not save: BrainException(401: no_session)"));
    QCOMPARE(errors.first().at(1).value<Notices::Kind>(), Notices::Kind::failure);
    // Signs in again, because the session belongs to the whole run.
    test_support::waitTask(Brain::instance().signIn(m_server->demoEmail(), m_server->demoPassword()));
}

QTEST_GUILESS_MAIN(ThreatProtectionSettingTest)
#include "tst_threat_protection_setting.moc"
