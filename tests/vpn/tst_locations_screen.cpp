// The locations page: its state's lists for a query and the page in an offscreen window, picked
// by Press as a screen reader would.
#include "support/accessibility_walk.h"
#include "support/qml_fixture.h"
#include "support/screenshot.h"
#include "vpn/countries.h"
#include "vpn/locations_screen_state.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace testing;

namespace {

// Sends one key click per character to the window, so the text lands in whichever item has the
// focus. toLatin1 gives 0 for a character outside Latin-1, so the text has to stay within that
// set.
void type(QWindow* window, const QString& text) {
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Reduces the rows to their codes in list order, so that a whole list can be compared at once. A
// row without a code would show up as an empty string.
QStringList codes(const QVariantList& rows) {
    QStringList list;
    for (const QVariant& row : rows)
        list << row.toMap().value("code").toString();
    return list;
}

} // namespace

// The first slots check the state object alone, with no window; thePage then loads the QML page on
// such a state and drives it by key clicks and accessible presses. That test is one long sequence:
// each step starts from the query and focus the step before left, and one spy counts the answers
// through to the end.
class LocationsScreenTest : public QObject {
    Q_OBJECT
private slots:
    void queries_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("available");
        QTest::addColumn<QStringList>("comingSoon");
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty") << "" << 10 << QStringList{"SG"} << false;
        // No available row matches, yet the state is not empty: a coming-soon match is enough to
        // keep the empty text away.
        QTest::newRow("sing") << "sing" << 0 << QStringList{"SG"} << false;
        QTest::newRow("xyz") << "xyz" << 0 << QStringList{} << true;
        // No country name contains this word, so the match must reach another field of the row as
        // well.
        QTest::newRow("streaming") << "streaming" << 6 << QStringList{"SG"} << false;
    }
    void queries() {
        QFETCH(QString, query);
        LocationsScreenState state(QStringLiteral("DE"));
        state.setQuery(query);
        // QTEST compares with the named column of the current row and needs the same type, hence
        // the cast of the list size to int.
        QTEST(int(state.available().size()), "available");
        QTEST(codes(state.comingSoon()), "comingSoon");
        QTEST(state.isEmpty(), "empty");
    }

    void emptyStateQuotesTheQuery() {
        LocationsScreenState state(QStringLiteral("GB"));
        state.setQuery(QStringLiteral("xyz"));
        QCOMPARE(state.emptyText(), QStringLiteral("No location matches “xyz”."));
    }

    void thePage() {
        QmlFixture qml;
        // The test owns the state and hands it to the page, so it can compare what the page shows
        // with the lists behind it.
        LocationsScreenState state(QStringLiteral("DE"));
        QSignalSpy answered(&state, &LocationsScreenState::answered);
        QVERIFY(qml.load(QStringLiteral("qrc:/qt/qml/Pelmora/Vpn/LocationsScreen.qml"),
                         {{"screenState", QVariant::fromValue(&state)}}));
        // Only the root is given the focus; the search field has to receive it from there without
        // a click.
        qml.rootItem()->forceActiveFocus();
        QVERIFY(qml.waitForFrame());
        // The field has the keyboard on opening.
        auto* field = qml.find<QQuickItem>("locationsSearchField");
        QVERIFY(field->hasActiveFocus());
        QVERIFY(qml.find<QQuickItem>("availableLabel")->isVisible());
        QVERIFY(qml.find<QQuickItem>("comingSoonLabel")->isVisible());
        // The state was built with DE, whose row is expected second in the list.
        QVERIFY(state.available().at(1).toMap().value("current").toBool());
        QVERIFY(!qml.find<QQuickItem>("locationsClear")->isVisible());
        saveScreenshot(qml.window(), QStringLiteral("locations_all"));
        const QStringList problems = accessibilityGaps(qml.window());
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        // The rows are one set: the current one checked, each read with its tag.
        for (const QVariant& entry : state.available()) {
            const QVariantMap location = entry.toMap();
            const AccessibleControl row = accessibleControl(qml.window(), location.value("name").toString());
            QVERIFY2(row.object, qPrintable(location.value("name").toString()));
            QCOMPARE(row.role, QAccessible::CheckBox);
            QVERIFY(row.checkable);
            // The checked state and the description are read from the accessible node itself. The
            // checked flag is a bit field, so the cast gives QCOMPARE two values of type bool.
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(row.object);
            QCOMPARE(bool(node->state().checked), location.value("current").toBool());
            QCOMPARE(node->text(QAccessible::Description), location.value("tag").toString());
        }
        // A coming-soon row is text, not a stop.
        for (const QVariant& entry : state.comingSoon()) {
            const QString name = entry.toMap().value("name").toString();
            QVERIFY2(!accessibleControl(qml.window(), name).object, qPrintable(name));
            const QString objectName = "comingSoonRow_" + entry.toMap().value("code").toString();
            QQuickItem* soon = nullptr;
            // Walks the visual children from the window's content item down. It is a std::function
            // because the lambda has to call itself by name.
            std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
                if (item->objectName() == objectName) soon = item;
                for (QQuickItem* child : item->childItems())
                    look(child);
            };
            look(qml.window()->contentItem());
            QVERIFY2(soon, qPrintable(objectName));
            QVERIFY(!QAccessible::queryAccessibleInterface(soon)->state().focusable);
        }

        // The keys go to the field focused since opening, so this also checks that the field
        // passes its text on to the state.
        type(qml.window(), QStringLiteral("sing"));
        QCOMPARE(state.query(), QStringLiteral("sing"));
        QVERIFY(!qml.find<QQuickItem>("availableLabel")->isVisible());
        QVERIFY(qml.find<QQuickItem>("comingSoonLabel")->isVisible());
        // Singapore is not a control: nothing to press, and picking it answers nothing.
        QVERIFY(!accessibleControl(qml.window(), QStringLiteral("Singapore")).object);
        // Calls the state directly, past the page, to show that the state itself turns down a
        // coming-soon code.
        state.pick(QStringLiteral("SG"));
        QCOMPARE(answered.count(), 0);

        // Empties the field first, as the typed keys are added to its text: otherwise the query
        // would read singxyz.
        field->setProperty("text", QString());
        type(qml.window(), QStringLiteral("xyz"));
        QCOMPARE(state.query(), QStringLiteral("xyz"));
        QVERIFY(qml.find<QQuickItem>("locationsEmpty")->isVisible());
        QCOMPARE(qml.find<QQuickItem>("locationsEmptyText")->property("text").toString(),
                 QStringLiteral("No location matches “xyz”."));
        QVERIFY(qml.find<QQuickItem>("locationsClear")->isVisible());
        saveScreenshot(qml.window(), QStringLiteral("locations_xyz"));
        // Clearing has to bring the full list back, which the press on Germany further down relies
        // on.
        QVERIFY(accessiblePress(accessibleControl(qml.window(), QStringLiteral("Clear"))));
        QCOMPARE(state.query(), QString());
        QVERIFY(!qml.find<QQuickItem>("locationsEmpty")->isVisible());
        QVERIFY(qml.find<QQuickItem>("availableLabel")->isVisible());

        // Back answers nothing; picking the current location answers it.
        QVERIFY(accessiblePress(accessibleControl(qml.window(), QStringLiteral("Back"))));
        QCOMPARE(answered.count(), 1);
        // The first index is the emission, the second its argument. Back is told from a choice by
        // an invalid QVariant.
        QVERIFY(!answered.at(0).at(0).isValid());
        QVERIFY(accessiblePress(accessibleControl(qml.window(), QStringLiteral("Germany"))));
        QCOMPARE(answered.count(), 2);
        QCOMPARE(answered.at(1).at(0).toString(), QStringLiteral("DE"));
    }
};

// The page needs a window and key events, so this test runs with a full GUI application object.
QTEST_MAIN(LocationsScreenTest)
#include "tst_locations_screen.moc"
