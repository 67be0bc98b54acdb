#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include "probe_item.h"
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    ProbeItem p; (void)p.text();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Pelmora/ProbeMain.qml")));
    if (engine.rootObjects().isEmpty()) return 1;
    return app.exec();
}
