// The idle baseline: the bare Qt Quick window of the start-up benchmark, left open.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(
        "import QtQuick\nWindow { width: 1180; height: 760; visible: true; color: \"#0B0B0F\" }\n");
    if (engine.rootObjects().isEmpty()) return 1;
    return app.exec();
}
