/*
 * Runs the test objects from the factory functions one after another under a single
 * QGuiApplication and returns the sum of their failures, so the exit code is zero only if all
 * pass.
 */
#include <QGuiApplication>
#include <QTest>

#include <memory>

std::unique_ptr<QObject> makeSysExtActivatorTest();
std::unique_ptr<QObject> makeMainWindowTest();
std::unique_ptr<QObject> makeSingleInstanceTest();
std::unique_ptr<QObject> makeLaunchTest();
std::unique_ptr<QObject> makeShareSourceTest();

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    int failures = 0;
    for (const auto& test : {makeSysExtActivatorTest(), makeMainWindowTest(), makeSingleInstanceTest(),
                             makeLaunchTest(), makeShareSourceTest()})
        failures += QTest::qExec(test.get(), argc, argv);
    return failures;
}
