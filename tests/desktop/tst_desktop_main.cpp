#include <QApplication>
#include <QTest>

#include <memory>

std::unique_ptr<QObject> makeStatusIconTest();
std::unique_ptr<QObject> makeDesktopSettingsTest();

// With the linux tunnel only the status icon's tunnel watch runs (the arguments name it).
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool linuxTunnel = qEnvironmentVariable("PELMORA_TUNNEL_BACKEND") == QLatin1String("linux");
    int failures = QTest::qExec(makeStatusIconTest().get(), argc, argv);
    if (!linuxTunnel) failures += QTest::qExec(makeDesktopSettingsTest().get(), argc, argv);
    return failures;
}
