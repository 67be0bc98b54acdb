/*
 * Applies MainWindow::applyMainWindowSetup to a bare QQuickWindow, once with the primary screen
 * and once with none, and checks what it left behind. With a screen, size, position, title,
 * colour, frame and icon are all checked. Without one, the geometry must stay as it was while the
 * minimum size is still set.
 */
#include "main_window.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QScreen>
#include <QSvgRenderer>
#include <QTest>

class TestMainWindow : public QObject {
    Q_OBJECT

    static QImage badge() {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QSvgRenderer(QStringLiteral(":/qt/qml/Pelmora/assets/brand/pelmora_badge.svg"))
            .render(&painter, QRectF(0, 0, 64, 64));
        return image;
    }

private slots:
    void initialGeometryIsCentredOnTheAvailableArea() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QQuickWindow window;
        MainWindow::applyMainWindowSetup(&window, screen);
        QCOMPARE(window.minimumSize(), QSize(980, 640));
        QCOMPARE(window.size(), QSize(1180, 760));
        const QRect area = screen->availableGeometry();
        // 590 and 380 are half of the expected 1180 by 760. On an available area of 1920 by 1040
        // at the origin, the window lands at x 960 - 590 = 370 and y 520 - 380 = 140.
        QCOMPARE(window.x(), area.x() + area.width() / 2 - 590);
        QCOMPARE(window.y(), area.y() + area.height() / 2 - 380);
        QCOMPARE(window.title(), QStringLiteral("Pelmora VPN"));
        QCOMPARE(window.color(), QColor(0x0B, 0x0B, 0x0F));
        QVERIFY(!(window.flags() & Qt::FramelessWindowHint));
        // The app's badge, not the system's generic window icon.
        const QImage icon = window.icon().pixmap(QSize(64, 64)).toImage();
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.pixelColor(32, 32), badge().pixelColor(32, 32));
        QCOMPARE(icon.pixelColor(2, 2).alpha(), 0);
    }

    void withoutAScreenTheCurrentGeometryStays() {
        QQuickWindow window;
        // Larger than the 980 by 640 minimum, so setting the minimum cannot itself force a resize.
        window.setGeometry(40, 50, 1000, 700);
        MainWindow::applyMainWindowSetup(&window, nullptr);
        QCOMPARE(window.geometry(), QRect(40, 50, 1000, 700));
        QCOMPARE(window.minimumSize(), QSize(980, 640));
    }
};

std::unique_ptr<QObject> makeMainWindowTest() {
    return std::make_unique<TestMainWindow>();
}

#include "tst_main_window.moc"
