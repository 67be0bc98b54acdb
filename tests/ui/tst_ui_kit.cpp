/*
 * Drives the UI kit's services from C++ and checks what reaches the screen, a screen reader or the
 * caller. Most slots load a scrap of QML into a fixture's window, call SnackBar, Notices or
 * Dialogs through instance(), then read item properties, signals or accessible names back. Those
 * instances are shared by the whole run, so a slot empties the snack bar queue and settles its
 * question before it returns, or the next one starts with leftovers. Changes that need the event
 * loop are awaited with the QTRY macros; plain checks stand where the effect must be immediate.
 */
#include "navigation/navigator.h"
#include "platform/notices.h"
#include "support/accessibility_walk.h"
#include "support/qml_fixture.h"
#include "support/screenshot.h"
#include "ui/dialogs.h"
#include "ui/icons.h"
#include "ui/snack_bar.h"
#include "ui/theme.h"
#include "ui/verdict_look.h"

#include <QCoroTask>
#include <QFontDatabase>
#include <QQuickItem>
#include <QRawFont>
#include <QtTest>
#include <memory>
#include <optional>

namespace {
// Runs a question in the background and keeps its answer.
struct AskedQuestion {
    // Kept apart from the answer because an empty answer is also a valid outcome: a dialog closed
    // with Escape finishes with done true and no value.
    bool done = false;
    std::optional<bool> answer;
    // A QCoro task starts at once, so the question is already asked when run() returns. The
    // coroutine writes to this object when it resumes, so the object has to live until done is
    // true.
    QCoro::Task<> run(Dialogs::Question question) {
        answer = co_await Dialogs::instance().ask(std::move(question));
        // Set last, so whoever waits for done finds the answer already stored.
        done = true;
    }
};
} // namespace

// The UI kit's services and controls in a real offscreen window.
class UiKitTest : public QObject {
    Q_OBJECT

private slots:
    void snackBarsShowOneAtATimeInOrder() {
        SnackBar& bar = SnackBar::instance();
        QSignalSpy shown(&bar, &SnackBar::shown);
        bar.show(QStringLiteral("first"));
        bar.showError(QStringLiteral("second"));
        bar.show(QStringLiteral("third"));
        // The signal counts bars that came on screen, not calls: three were posted, one is showing
        // and two wait.
        QCOMPARE(shown.count(), 1);
        QCOMPARE(bar.text(), QStringLiteral("first"));
        QCOMPARE(bar.waiting(), 2);
        // Dismissing brings the next one up within the same call, so its text can be compared
        // without waiting. The error kept its place in the queue and did not jump ahead.
        bar.dismiss();
        QCOMPARE(bar.text(), QStringLiteral("second"));
        QCOMPARE(bar.look(), SnackBar::Error);
        // Each one goes by itself after its 4 s.
        QElapsedTimer clock;
        // Started just after "second" came up, so the measured time is a little shorter than its
        // real stay. The lower bound of 3500 ms and the timeout of 6000 ms leave room for that and
        // for a slow machine.
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(bar.text(), QStringLiteral("third"), 6000);
        QVERIFY2(clock.elapsed() > 3500, "a snack bar went before its time");
        bar.dismiss();
        QVERIFY(!bar.showing());
        // Three, not two: the bar that followed by timeout is signalled like those that followed a
        // dismissal.
        QCOMPARE(shown.count(), 3);
    }

    // What services and states post as notices shows as a snack bar of its kind, in order, while
    // whoever wired them lives; a window with a host alone shows none. What was posted before the
    // first wiring waits for it, the last few of it; after a wiring went nothing is kept.
    void noticesShowAsSnackBars() {
        // Notices are kept only until the first wiring of the process, so no slot that runs before
        // this one may call showNotices().
        SnackBar& bar = SnackBar::instance();
        QSignalSpy shown(&bar, &SnackBar::shown);
        testing::QmlFixture fixture;
        QVERIFY(fixture.loadInline("Item { SnackBarHost {} }"));
        QStringList early;
        // Runs one past the limit on purpose: with a limit of 5 it makes six texts, numbered 0 to
        // 5.
        for (int i = 0; i <= Notices::keptLimit; ++i)
            early << QStringLiteral("before the window %1").arg(i);
        for (const QString& text : early)
            Notices::instance().tell(text);
        // The failure is post number limit + 2, which pushes out the two oldest. Failures count
        // against the same limit as plain notices.
        Notices::instance().tellFailure(QStringLiteral("Could not connect right now."));
        QVERIFY(!bar.showing());

        // This object's lifetime is the wiring's lifetime; it is on the heap so that the test can
        // end it midway.
        auto wired = std::make_unique<QObject>();
        // Hands over the kept notices first, so they come before the two posted next.
        bar.showNotices(*wired);
        Notices::instance().tell(QStringLiteral("The kill switch is on"));
        Notices::instance().tellFailure(QStringLiteral("Could not save: offline"));
        // The oldest two gave way to the limit; the rest show in the order they were posted.
        QStringList expected = early.mid(2);
        expected << QStringLiteral("Could not connect right now.") << QStringLiteral("The kill switch is on")
                 << QStringLiteral("Could not save: offline");
        // Written out for a limit of 5: four early texts are left (2 to 5), then the kept failure,
        // then one notice and one failure posted live. Another limit needs another list here.
        const QList<SnackBar::Look> looks{SnackBar::Neutral, SnackBar::Neutral, SnackBar::Neutral,
                                          SnackBar::Neutral, SnackBar::Error,   SnackBar::Neutral,
                                          SnackBar::Error};
        // Guards the loop below, which indexes both lists with one counter.
        QCOMPARE(expected.size(), looks.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(bar.text(), expected.at(i));
            QCOMPARE(bar.look(), looks.at(i));
            bar.dismiss();
        }
        QVERIFY(!bar.showing());
        QCOMPARE(shown.size(), expected.size());

        // Destroying the owner is all it takes to unwire; there is no call to undo showNotices().
        wired.reset();
        Notices::instance().tell(QStringLiteral("after the wiring went"));
        QVERIFY(!bar.showing());
        // The notice just posted was dropped, not stored: keeping does not start again once a
        // wiring has existed.
        QVERIFY(Notices::instance().takeKept().isEmpty());
        // A second wiring must not replay anything, neither the notice posted in between nor those
        // already shown.
        auto again = std::make_unique<QObject>();
        bar.showNotices(*again);
        QVERIFY(!bar.showing());
        QCOMPARE(shown.size(), expected.size());
    }

    void snackBarHostDrawsTheCurrentOne() {
        testing::QmlFixture fixture;
        QObject* root = fixture.loadInline("Item { SnackBarHost {} }");
        QVERIFY(root);
        SnackBar::instance().showError(QStringLiteral("Could not save: offline"));
        auto* bar = fixture.find<QQuickItem>(QStringLiteral("snackBar"));
        QVERIFY(bar);
        // Full opacity means the bar has finished appearing; the colour and the screenshot are
        // taken after that.
        QTRY_COMPARE(bar->opacity(), 1.0);
        QCOMPARE(bar->property("color").value<QColor>(), QColor::fromRgba(Palette::errorSnackBar));
        QVERIFY(!testing::saveScreenshot(fixture.window(), QStringLiteral("kit_snack_bar")).isEmpty());
        SnackBar::instance().dismiss();
        // Waits for the item to be hidden, since the bar may still be on its way out when
        // dismiss() returns.
        QTRY_VERIFY(!bar->isVisible());
    }

    // A snack bar and a result card are spoken as they appear.
    void resultsAreAnnounced() {
        testing::QmlFixture fixture;
        QObject* root =
            fixture.loadInline("Item { SnackBarHost {} VerdictCard { objectName: \"card\"; visible: "
                               "false; width: 420; verdict: \"clean\"; title: \"No malware "
                               "found\"; body: \"All clear.\" } }");
        QVERIFY(root);
        // The first frame is drawn before listening starts, so what is recorded comes from the
        // changes made below.
        QVERIFY(fixture.waitForFrame());
        testing::Announcements announcements(fixture.window());
        SnackBar::instance().show(QStringLiteral("Now monitoring a@b.test"));
        QTRY_VERIFY(announcements.said().contains(QStringLiteral("Now monitoring a@b.test")));
        // The card is loaded but hidden, so its title must stay unspoken until it is shown;
        // existing in the scene is not enough.
        QVERIFY(!announcements.said().contains(QStringLiteral("No malware found")));
        fixture.find<QQuickItem>(QStringLiteral("card"))->setVisible(true);
        QTRY_VERIFY(announcements.said().contains(QStringLiteral("No malware found")));
        SnackBar::instance().dismiss();
    }

    // A busy button is read by its name alone: its spinner is no part of no role named "Busy".
    void busyButtonHasNoUnknownPart() {
        testing::QmlFixture fixture;
        QVERIFY(fixture.loadInline("Item { PelmoraButton { text: \"Save\"; busy: true } }"));
        QVERIFY(fixture.waitForFrame());
        const QStringList gaps = testing::accessibilityGaps(fixture.window());
        // The gaps are joined into the failure message, one per line, so a failed run tells which
        // items lack something.
        QVERIFY2(gaps.isEmpty(), qPrintable(gaps.join(u'\n')));
        QVERIFY(testing::accessibleControl(fixture.window(), QStringLiteral("Save")).object);
    }

    void dialogAnswers_data() {
        // "confirmButton" and "cancelButton" are also the object names the test looks up; "escape"
        // names no item and is sent as a key.
        QTest::addColumn<QString>("action"); // confirm, cancel, escape
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::newRow("confirm") << "confirmButton" << std::optional<bool>(true);
        QTest::newRow("cancel") << "cancelButton" << std::optional<bool>(false);
        // No value at all, which a caller can tell from the false of the cancel button.
        QTest::newRow("escape") << "escape" << std::optional<bool>();
    }

    void dialogAnswers() {
        QFETCH(QString, action);
        QFETCH(std::optional<bool>, answer);
        testing::QmlFixture fixture;
        QVERIFY(fixture.loadInline("Item { DialogHost {} }"));
        QVERIFY(Dialogs::instance().hostAttached());
        AskedQuestion asked;
        // The task is held in a local until the slot ends. The dialog counts as open right after
        // this call, with no turn of the event loop.
        auto running = asked.run({QStringLiteral("Log out?"), QStringLiteral("You'll need to sign in again."),
                                  QStringLiteral("Cancel"), QStringLiteral("Log out"), Dialogs::Destructive});
        QVERIFY(Dialogs::instance().isOpen());
        auto* dialog = fixture.find<QObject>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        // A popup's "opened" turns true once its enter transition is over, so the clicks and the
        // screenshot do not hit a half-open dialog.
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto* confirm = dialog->findChild<QQuickItem*>(QStringLiteral("confirmButton"));
        QVERIFY(confirm);
        // The Destructive kind shows in the confirm button's label, which takes the palette's
        // bad-status colour.
        QCOMPARE(confirm->property("labelColor").value<QColor>(), QColor::fromRgba(Palette::statusBad));
        QVERIFY(!testing::saveScreenshot(fixture.window(), QStringLiteral("kit_confirm_dialog")).isEmpty());
        if (action == QLatin1String("escape")) {
            QTest::keyClick(fixture.window(), Qt::Key_Escape);
        } else {
            auto* button = dialog->findChild<QQuickItem*>(action);
            QVERIFY(button);
            // Screen readers press it the way a click does.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
            QVERIFY(accessible && accessible->actionInterface());
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        // The coroutine may resume from the event loop, so its end is awaited and the answer
        // compared after that.
        QTRY_VERIFY(asked.done);
        QCOMPARE(asked.answer, answer);
        QVERIFY(!Dialogs::instance().isOpen());
    }

    // The buttons stay inside the dialog: side by side where both labels fit, one above the
    // other where they do not.
    void dialogButtonsStayInside_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<bool>("sideBySide");
        const QString stay = QStringLiteral("Quit and stay connected");
        const QString disconnect = QStringLiteral("Disconnect and quit");
        QTest::newRow("wide, short labels")
            << 1180 << QStringLiteral("Cancel") << QStringLiteral("Log out") << true;
        QTest::newRow("wide, long labels") << 1180 << stay << disconnect << true;
        QTest::newRow("narrow, short labels")
            << 430 << QStringLiteral("Cancel") << QStringLiteral("Log out") << true;
        // The one row that stacks: neither the narrow window nor the long labels alone are enough,
        // as the two rows before it show.
        QTest::newRow("narrow, long labels") << 430 << stay << disconnect << false;
    }

    void dialogButtonsStayInside() {
        QFETCH(int, windowWidth);
        QFETCH(QString, cancel);
        QFETCH(QString, confirm);
        QFETCH(bool, sideBySide);
        testing::QmlFixture fixture;
        QVERIFY(fixture.loadInline("Item { DialogHost {} }"));
        fixture.window()->resize(windowWidth, 900);
        // A window's new size may arrive later, and the dialog must open in a window that already
        // has it.
        QTRY_COMPARE(fixture.window()->width(), windowWidth);
        AskedQuestion asked;
        auto running =
            asked.run({QStringLiteral("Quit while connected?"), QString(), cancel, confirm, Dialogs::Strong});
        auto* dialog = fixture.find<QObject>(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Opened does not mean laid out; after a frame the buttons have their final places and can
        // be measured.
        QVERIFY(fixture.waitForFrame());
        auto* content = dialog->property("contentItem").value<QQuickItem*>();
        QVERIFY(content);
        QList<QRectF> places;
        for (const char* name : {"cancelButton", "confirmButton"}) {
            auto* button = dialog->findChild<QQuickItem*>(QLatin1String(name));
            QVERIFY(button);
            // Maps the button into the content item's coordinates, since its own x and y are
            // relative to whatever layout holds it.
            const QRectF place =
                button->mapRectToItem(content, QRectF(0, 0, button->width(), button->height()));
            // Half a pixel is allowed on the right for fractional widths: in a content 300 wide, a
            // right edge at 300.4 passes and 301 fails.
            QVERIFY2(place.left() >= 0 && place.right() <= content->width() + 0.5,
                     qPrintable(QStringLiteral("%1 at %2..%3 of %4")
                                    .arg(QLatin1String(name))
                                    .arg(place.left())
                                    .arg(place.right())
                                    .arg(content->width())));
            places << place;
        }
        // Buttons in one row share their top edge exactly; stacked ones differ.
        QCOMPARE(places[0].top() == places[1].top(), sideBySide);
        // An empty variant closes the question with no choice. The coroutine then ends while asked
        // still exists, and the next slot finds no open question.
        Dialogs::instance().answer(QVariant());
        QTRY_VERIFY(asked.done);
    }

    void aDialogWithoutAHostAnswersNothing() {
        // The hosts of the earlier slots went with their fixtures, so none is attached here.
        QVERIFY(!Dialogs::instance().hostAttached());
        AskedQuestion asked;
        auto running = asked.run({QStringLiteral("Update available"),
                                  {},
                                  QStringLiteral("Later"),
                                  QStringLiteral("Download"),
                                  Dialogs::Strong});
        // Checked without waiting: with no host the question has to end inside run(), or a caller
        // would wait for an answer nobody can give.
        QVERIFY(asked.done);
        QVERIFY(!asked.answer.has_value());
    }

    void everyIconIsInTheFont() {
        testing::QmlFixture fixture;
        QFont font(QString::fromLatin1(iconFontFamily));
        const QRawFont raw = QRawFont::fromFont(font);
        // Qt puts another family in place of one it cannot find, and that one is valid too, so the
        // family name is compared as well.
        QVERIFY2(raw.isValid() && raw.familyName() == QLatin1String(iconFontFamily),
                 "the icon font is missing");
        // One QChar is one UTF-16 unit, so the icons' code points have to fit in 0xFFFF.
        for (const auto& [name, codePoint] : Icons::all())
            QVERIFY2(raw.supportsCharacter(QChar(codePoint)), name);
    }

    void verdictLooks_data() {
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("clean") << "clean" << Palette::statusGood << Icons::shieldCheck();
        QTest::newRow("suspicious") << "suspicious" << Palette::statusBusy << Icons::shieldQuestion();
        QTest::newRow("malicious") << "malicious" << Palette::statusBad << Icons::shieldCross();
        QTest::newRow("unknown") << "unknown" << Palette::textSecondary << Icons::helpCircle();
        // A verdict the table does not know falls back to the look of "unknown", so it cannot pass
        // for a clean one.
        QTest::newRow("anything else") << "bogus" << Palette::textSecondary << Icons::helpCircle();
    }

    void verdictLooks() {
        QFETCH(QString, verdict);
        QFETCH(QRgb, color);
        QFETCH(QString, glyph);
        QCOMPARE(VerdictLook::color(verdict), QColor::fromRgba(color));
        QCOMPARE(VerdictLook::glyph(verdict), glyph);
    }

    void verdictCardReadsItsTitleAndBody() {
        testing::QmlFixture fixture;
        QObject* card = fixture.loadInline(
            "Item { VerdictCard { objectName: \"card\"; width: 420; verdict: \"malicious\"; title: \"Malware "
            "detected\"; body: \"Delete it.\"; bullets: [\"a.com — phishing\"] } }");
        QVERIFY(card);
        auto* item = fixture.find<QQuickItem>(QStringLiteral("card"));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Malware detected"));
        // The description is the body alone; the bullet given above is not part of it.
        QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Delete it."));
        QCOMPARE(
            item->findChild<QQuickItem*>(QStringLiteral("verdictTitle"))->property("color").value<QColor>(),
            QColor::fromRgba(Palette::statusBad));
        QVERIFY(!testing::saveScreenshot(fixture.window(), QStringLiteral("kit_verdict_card")).isEmpty());
    }

    // Every route has its screen now; the stand-in still says which screen it stands for.
    void unbuiltRoutesShowTheirLabel() {
        testing::QmlFixture fixture;
        auto* screen = qobject_cast<QQuickItem*>(
            fixture.load(QStringLiteral("qrc:/qt/qml/Pelmora/Navigation/RouteStandIn.qml"),
                         {{QStringLiteral("label"), QStringLiteral("Manage account")}}));
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), QStringLiteral("routeStandIn"));
        QCOMPARE(screen->property("label").toString(), QStringLiteral("Manage account"));
        QCOMPARE(screen->property("embedded").toBool(), true);
    }
};

// A GUI application is needed for the windows, fonts and key events. Qt Test runs the slots in the
// order they are declared.
QTEST_MAIN(UiKitTest)
#include "tst_ui_kit.moc"
