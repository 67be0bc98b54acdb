/*
 * Checks the size, position and look that the setup gives a plain QQuickWindow, once with a real
 * screen and once with none.
 */
#include "main_window.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initialGeometryIsCentredOnTheAvailableArea() {
        QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        QQuickWindow window;
        MainWindow::applyMainWindowSetup(&window, screen);
        QCOMPARE(window.minimumSize(), QSize(980, 640));
        QCOMPARE(window.size(), QSize(1180, 760));
        const QRect area = screen->availableGeometry();
        // 590 and 380 are half of 1180 and 760. On an area 1920 wide that starts at 0, x is 960 -
        // 590 = 370.
        QCOMPARE(window.x(), area.x() + area.width() / 2 - 590);
        QCOMPARE(window.y(), area.y() + area.height() / 2 - 380);
        QCOMPARE(window.title(), QStringLiteral("Pelmora VPN"));
        QCOMPARE(window.color(), QColor(0x0B, 0x0B, 0x0F));
        QVERIFY(!(window.flags() & Qt::FramelessWindowHint));
    }

    void withoutAScreenTheCurrentGeometryStays() {
        QQuickWindow window;
        // 1000 by 700 is above the 980 by 640 minimum, so applying the minimum gives no reason to
        // resize the window.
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
