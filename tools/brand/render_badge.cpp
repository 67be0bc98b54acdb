// Renders the brand badge from its vector source so the committed PNG can always be reproduced:
//   pelmora-render-badge app/assets/brand/pelmora_badge.svg app/assets/brand/pelmora_badge.png 128
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    // Has to precede the application object, which picks its platform plugin while it is
    // constructed. A platform the caller has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Counted after the application object has taken Qt's own options out of argv.
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SOURCE.svg OUTPUT.png SIZE\n", argv[0]);
        return 2;
    }
    bool sizeOk = false;
    // toInt refuses trailing text, so "128px" clears sizeOk.
    const int size = QString::fromLocal8Bit(argv[3]).toInt(&sizeOk);
    if (!sizeOk || size < 16 || size > 4096) {
        std::fprintf(stderr, "size must be a whole number between 16 and 4096\n");
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s as SVG\n", argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show wherever the drawing leaves pixels
    // uncovered.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Finishes the drawing and lets go of the image before it is saved.
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
