/*
 * Drives the shared navigator against a small QML stack and checks that its depth and current page
 * agree with the stack's own properties after each change. Each test loads the host through a
 * fixture, and the navigator, one instance for the whole program, then reports on the stack loaded
 * last. Pages are opened through the navigator, while own() changes the stack from the QML side,
 * so both ways of changing it meet in one test. The route table has to be set before the first
 * page is opened, which initTestCase does once for all the tests.
 */
#include "navigation/navigator.h"
#include "navigation/route_table.h"
#include "support/qml_fixture.h"
#include "support/wait_task.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <array>

using namespace Qt::StringLiterals;

// The navigator's view of its stack (depth, page on top) follows every change of the stack, also
// the ones the stack's host makes on its own, and a page's answer reaches whoever opened it.
class NavigatorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void followsTheStacksOwnChanges_data();
    void followsTheStacksOwnChanges();
    void answerGoesToThePageOnTopAfterTheStackPoppedItself();
    void anEarlierStackIsNotFollowed();

private:
    // A navigator host with three pages (the bottom one and two routes), and a function that
    // changes its stack without asking the navigator.
    static constexpr auto host = "PelmoraNavigator {\n"
                                 "  id: nav\n"
                                 "  initialItem: Item { objectName: \"bottom\" }\n"
                                 "  Component { id: extra; Item { objectName: \"extra\" } }\n"
                                 "  function own(action) {\n"
                                 "    if (action === \"pop\") nav.pop()\n"
                                 "    else if (action === \"pop to root\") nav.pop(null)\n"
                                 "    else if (action === \"push\") nav.push(extra)\n"
                                 "    else if (action === \"replace\") nav.replace(extra)\n"
                                 "    else if (action === \"clear\") nav.clear()\n"
                                 "  }\n"
                                 "}";

    // The action travels as a QVariant because a QML function with untyped parameters is seen that
    // way by the meta-object system. A failed call marks the test as failed but returns only from
    // this helper, so the caller goes on to its next check.
    static void own(QObject* stack, const QString& action) {
        QVERIFY(QMetaObject::invokeMethod(stack, "own", Q_ARG(QVariant, action)));
    }
    // Reads the page from the stack itself and not from the navigator, which makes it the
    // independent side of a comparison. A property that holds no item gives null.
    static QQuickItem* stackTop(QObject* stack) {
        return stack->property("currentItem").value<QQuickItem*>();
    }
};

namespace {

// Every route shows the stand-in pane: these tests are about the stack, not about any screen.
constexpr std::array<RouteEntry, 11> standIns{{
    {Route::Home, "Home", nullptr, false, nullptr},
    {Route::Auth, "Auth", nullptr, false, nullptr},
    {Route::Locations, "Locations", nullptr, false, nullptr},
    {Route::Profile, "Profile", nullptr, false, nullptr},
    {Route::Settings, "Settings", nullptr, false, nullptr},
    {Route::Scanner, "Scanner", nullptr, false, nullptr},
    {Route::ThreatProtection, "Threat", nullptr, false, nullptr},
    {Route::Security, "Security", nullptr, false, nullptr},
    {Route::DeviceScan, "Device", nullptr, false, nullptr},
    {Route::Products, "Products", nullptr, false, nullptr},
    {Route::Quarantine, "Quarantine", nullptr, false, nullptr},
}};

} // namespace

void NavigatorTest::initTestCase() {
    // The array has static storage, so its entries stay valid for every test that opens a route.
    setRouteTable(standIns);
}

// Each row starts from three pages: the bottom one, Locations and Profile. A pop therefore leaves
// 2, a push gives 4, a pop to root leaves 1, and a replace stays at 3 with another page on top.
void NavigatorTest::followsTheStacksOwnChanges_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("top");
    QTest::newRow("pop") << u"pop"_s << 2 << u"routeStandIn"_s;
    QTest::newRow("pop to root") << u"pop to root"_s << 1 << u"bottom"_s;
    QTest::newRow("push") << u"push"_s << 4 << u"extra"_s;
    QTest::newRow("replace") << u"replace"_s << 3 << u"extra"_s;
    QTest::newRow("clear") << u"clear"_s << 0 << QString();
}

void NavigatorTest::followsTheStacksOwnChanges() {
    QFETCH(QString, action);
    QFETCH(int, depth);
    QFETCH(QString, top);
    testing::QmlFixture fixture;
    QObject* stack = fixture.loadInline(host);
    QVERIFY(stack);
    Navigator& navigator = Navigator::instance();
    // The initial item counts as a page, so the depth is 1 before anything has been opened.
    QCOMPARE(navigator.depth(), 1);
    QCOMPARE(navigator.currentPage(), stackTop(stack));
    QVERIFY(navigator.open(Route::Locations));
    QQuickItem* second = navigator.open(Route::Profile);
    QVERIFY(second);
    QCOMPARE(navigator.depth(), 3);
    QCOMPARE(navigator.currentPage(), second);

    // The spies are attached after both pages are open, so they record only what the stack's own
    // change sets off.
    QSignalSpy depthChanged(&navigator, &Navigator::depthChanged);
    QSignalSpy pageChanged(&navigator, &Navigator::currentPageChanged);
    own(stack, action);
    QCOMPARE(stack->property("depth").toInt(), depth);
    QCOMPARE(navigator.depth(), depth);
    QCOMPARE(navigator.currentPage(), stackTop(stack));
    QCOMPARE(navigator.currentPage() ? navigator.currentPage()->objectName() : QString(), top);
    // A depth signal is expected exactly when the depth moves away from 3. The replace row is the
    // one that swaps the page and keeps the depth, so it must stay silent here and still report a
    // new page below.
    QCOMPARE(depthChanged.isEmpty(), depth == 3);
    QVERIFY(!pageChanged.isEmpty());
}

void NavigatorTest::answerGoesToThePageOnTopAfterTheStackPoppedItself() {
    testing::QmlFixture fixture;
    QObject* stack = fixture.loadInline(host);
    QVERIFY(stack);
    Navigator& navigator = Navigator::instance();
    QCoro::Task<QVariant> first = navigator.openAndWait(Route::Locations);
    QCoro::Task<QVariant> second = navigator.openAndWait(Route::Profile);
    // Both tasks are still waiting here, and the depth of 3 shows that the pages open within the
    // call itself.
    QCOMPARE(navigator.depth(), 3);
    own(stack, u"pop"_s);
    // The stack dropped Profile without an answer, so its opener gets an invalid QVariant instead
    // of waiting forever.
    QCOMPARE(test_support::waitTask(std::move(second)), QVariant());
    // Locations is on top again, so this answer has to reach the first task and not the one that
    // has already ended.
    QVERIFY(navigator.pop(u"chosen"_s));
    QCOMPARE(test_support::waitTask(std::move(first)), QVariant(u"chosen"_s));
    QCOMPARE(navigator.depth(), 1);
    // Nothing is above the bottom page any more.
    QVERIFY(!navigator.pop(u"late"_s));
}

void NavigatorTest::anEarlierStackIsNotFollowed() {
    testing::QmlFixture earlier;
    QObject* earlierStack = earlier.loadInline(host);
    QVERIFY(earlierStack);
    Navigator& navigator = Navigator::instance();
    QVERIFY(navigator.open(Route::Locations));
    QCOMPARE(navigator.depth(), 2);
    testing::QmlFixture later;
    QObject* laterStack = later.loadInline(host);
    QVERIFY(laterStack);
    QCOMPARE(static_cast<QObject*>(navigator.stackView()), laterStack);
    // The new stack holds just its bottom page; the 2 counted on the earlier stack must not carry
    // over.
    QCOMPARE(navigator.depth(), 1);
    own(earlierStack, u"pop"_s);
    QCOMPARE(navigator.depth(), 1);
    // After the pop both stacks are one page deep, so it is this comparison of pages that tells
    // which of them the navigator follows.
    QCOMPARE(navigator.currentPage(), stackTop(laterStack));
}

QTEST_MAIN(NavigatorTest)
#include "tst_navigator.moc"
