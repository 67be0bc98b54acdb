// The settings area's states: the settings page idle, while its update check runs, with the
// "latest version" snack bar, with the update dialog (with and without a release name) and after
// "Copy diagnostics"; the
// products in each look of the Threat Protection row and with the "coming soon" snack bar.
#include "tour.h"

#include "home/home_screen_state.h"
#include "navigation/navigator.h"
#include "settings/diagnostics_report.h"
#include "settings/products_screen_state.h"
#include "settings/settings_screen_state.h"
#include "ui/dialogs.h"
#include "ui/snack_bar.h"
#include "vpn/vpn_connection.h"

#include <QClipboard>
#include <QCoroTask>
#include <QGuiApplication>
#include <QJsonObject>
#include <QQuickItem>
#include <exception>

namespace {

// With both builds at 0 the check has nothing newer to offer. It gives the "latest version"
// answer, and the update dialog step writes it at its end to take back its own entry.
const QJsonObject kNoUpdate{{QStringLiteral("latest_build"), 0}, {QStringLiteral("min_build"), 0}};

// homeState() throws when the home is not shown, and the cast gives null for a state of another
// type, which throws here. Callers therefore never get null.
HomeScreenState* home(tour::Tour& tour) {
    auto* state = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!state) throw tour::TourError("the home screen's state is not a HomeScreenState");
    return state;
}

// Takes the page from what open returns, not from the top of the stack, and throws instead of
// returning null. It does not pop anything first: the steps and helpers here go back to the root
// themselves when they are done.
template <typename State> State* openPage(Route::Name route, const QVariantMap& args = {}) {
    QQuickItem* page = Navigator::instance().open(route, args);
    auto* state = page ? page->property("screenState").value<State*>() : nullptr;
    if (!state) throw tour::TourError("the page opened without its state");
    return state;
}

// Does not settle afterwards, as the callers go on to pop the page.
void clearSnackBars() {
    while (SnackBar::instance().showing())
        SnackBar::instance().dismiss();
}

// Takes the first bar that shows and compares its text, so a different message fails the step at
// once instead of being waited out. No older bar may therefore be showing when the awaited action
// starts.
QCoro::Task<> waitForSnackBar(tour::Tour& tour, QString text) {
    co_await tour.waitFor([] { return SnackBar::instance().showing(); }, QStringLiteral("a snack bar"));
    if (SnackBar::instance().text() != text)
        throw tour::TourError("the snack bar says " + SnackBar::instance().text().toStdString());
    co_await tour.settle();
}

// Scrolls the page's list so that the row is in view, at the window's current size.
void showRow(QQuickItem* page, const QString& name) {
    auto* row = page->findChild<QQuickItem*>(name);
    if (!row) throw tour::TourError("the settings page has no " + name.toStdString());
    QQuickItem* list = row->parentItem();
    // Climbs to the nearest scrolling ancestor. inherits() also accepts subclasses, so a ListView
    // matches too.
    while (list && !list->inherits("QQuickFlickable"))
        list = list->parentItem();
    if (!list) throw tour::TourError(name.toStdString() + " is in no scrolling list");
    auto* content = list->property("contentItem").value<QQuickItem*>();
    // Measured in the content item, whose coordinates do not change as the list scrolls.
    const qreal bottom = row->mapToItem(content, QPointF(0, row->height())).y();
    // The furthest the list can scroll, or 0 when its content is shorter than the view.
    const qreal end = qMax(0.0, list->property("contentHeight").toReal() - list->height());
    // Puts the row's lower edge at mid-height, within the scroll range. With a view of 600 and
    // content of 2000, an edge at 900 gives 600, while one at 200 would give -100 and is held at
    // 0.
    list->setProperty("contentY", qBound(0.0, bottom - list->height() / 2, end));
}

PELMORA_TOUR_STEP(400, "settings.page", [](tour::Tour& tour) -> QCoro::Task<> {
    openPage<SettingsScreenState>(Route::Settings);
    co_await tour.shot(QStringLiteral("settings"));
    Navigator::instance().popToRoot();
});

// Shoots the row while the check hangs, then the bar that reports its result. The inner block sets
// how long the check hangs: the outage ends with it.
PELMORA_TOUR_STEP(410, "settings.check-latest", [](tour::Tour& tour) -> QCoro::Task<> {
    // Written before the server stops answering, so that the delayed check finds no newer build
    // once it gets through.
    tour.writeManifest(kNoUpdate);
    // Opened directly, since showRow needs the page as well as its state.
    QQuickItem* page = Navigator::instance().open(Route::Settings);
    auto* state = page ? page->property("screenState").value<SettingsScreenState*>() : nullptr;
    if (!state) throw tour::TourError("the page opened without its state");
    co_await tour.settle();
    {
        // The manifest waits while the checking row is saved.
        tour::Outage outage(tour, tour::Outage::Unanswered);
        // Must come after the outage has begun. That has dropped the open connections and accepts
        // no new ones, so the request is left waiting and the check keeps running.
        state->checkForUpdates();
        for (const QSize size : {tour::Tour::desktopSize, tour::Tour::phoneSize}) {
            co_await tour.resize(size);
            showRow(page, QStringLiteral("updateRow"));
            co_await tour.settle();
            // shotAsIs adds no suffix, so the size is put into the name here, giving
            // "settings-checking-desktop" and "settings-checking-phone".
            co_await tour.shotAsIs(QStringLiteral("settings-checking") + (size == tour::Tour::desktopSize
                                                                              ? QStringLiteral("-desktop")
                                                                              : QStringLiteral("-phone")));
        }
        co_await tour.resize(tour::Tour::desktopSize);
        // Proves that both pictures show a running check. One that had already ended would have
        // left the row in another state.
        if (!state->checking()) throw tour::TourError("the check ended while the devserver held it");
    }
    // Leaving the block ended the outage, so the server accepts the waiting request and the check
    // can finish.
    co_await waitForSnackBar(tour, SettingsScreenState::upToDateText());
    co_await tour.shot(QStringLiteral("settings-latest-snack-bar"));
    clearSnackBars();
    Navigator::instance().popToRoot();
});

PELMORA_TOUR_STEP(415, "settings.diagnostics-copied", [](tour::Tour& tour) -> QCoro::Task<> {
    QQuickItem* page = Navigator::instance().open(Route::Settings);
    auto* row = page ? page->findChild<QQuickItem*>(QStringLiteral("diagnosticsRow")) : nullptr;
    // Found by type below the row, so this is the row's own report object. A missing page, row or
    // report all end in the one error below.
    auto* report = row ? row->findChild<DiagnosticsReport*>() : nullptr;
    if (!report) throw tour::TourError("the settings page has no diagnostics row");
    co_await tour.settle();
    report->copy();
    co_await waitForSnackBar(tour, DiagnosticsReport::copiedText());
    // The bar only claims that something was copied; the clipboard shows whether it was the
    // report. The leading line break in the searched text means the heading must begin a line.
    const QString copied = QGuiApplication::clipboard()->text();
    if (!copied.contains(QStringLiteral("\nLog of this run")))
        throw tour::TourError("the clipboard holds no diagnostics");
    // The bar is dismissed only after both pictures, as it belongs in them along with the row.
    for (const QSize size : {tour::Tour::desktopSize, tour::Tour::phoneSize}) {
        co_await tour.resize(size);
        showRow(page, QStringLiteral("diagnosticsRow"));
        co_await tour.settle();
        co_await tour.shotAsIs(
            QStringLiteral("settings-diagnostics-copied") +
            (size == tour::Tour::desktopSize ? QStringLiteral("-desktop") : QStringLiteral("-phone")));
    }
    co_await tour.resize(tour::Tour::desktopSize);
    clearSnackBars();
    Navigator::instance().popToRoot();
});

// The entry and the name are taken by value, so the coroutine keeps its own copies while it is
// suspended.
QCoro::Task<> shotUpdateDialog(tour::Tour& tour, QJsonObject entry, QString name) {
    tour.writeManifest(entry);
    auto* state = openPage<SettingsScreenState>(Route::Settings);
    co_await tour.settle();
    state->checkForUpdates();
    co_await tour.waitFor([] { return Dialogs::instance().isOpen(); }, QStringLiteral("the update dialog"));
    co_await tour.shot(name);
    // Waits until the dialog is really closed, so the page is not popped while its question is
    // still open.
    co_await tour.dismissDialog();
    Navigator::instance().popToRoot();
}

PELMORA_TOUR_STEP(420, "settings.update-dialog", [](tour::Tour& tour) -> QCoro::Task<> {
    // Only latest_build differs from the no-update entry, 1000000 instead of 0, and that is enough
    // to bring up the dialog.
    QJsonObject update{{QStringLiteral("latest_build"), 1000000}, {QStringLiteral("min_build"), 0}};
    std::exception_ptr failure;
    try {
        co_await shotUpdateDialog(tour, update, QStringLiteral("settings-update-dialog"));
        // The same entry with a name added, so the second picture differs from the first only by
        // the release name.
        update.insert(QStringLiteral("latest_name"), QStringLiteral("2.1"));
        co_await shotUpdateDialog(tour, update, QStringLiteral("settings-update-dialog-named"));
    } catch (...) {
        // Kept rather than passed on at once: the manifest has to be reset whether the pictures
        // succeeded or not. The failure is thrown again after that.
        failure = std::current_exception();
    }
    // No later check finds the update.
    tour.writeManifest(kNoUpdate);
    if (failure) std::rethrow_exception(failure);
});

// toggle() flips the state, so it is called only when the tunnel is neither busy nor connected; on
// a connected one it would disconnect. If the tunnel is already up, nothing is toggled.
QCoro::Task<> connectAndWait(tour::Tour& tour) {
    VpnConnection* connection = home(tour)->connection();
    co_await tour.waitFor([connection] { return !connection->isBusy(); }, QStringLiteral("a settled tunnel"));
    if (!connection->isConnected()) connection->toggle();
    co_await tour.waitFor([connection] { return connection->isConnected(); }, QStringLiteral("connected"));
}

// The mirror of connectAndWait, but its last wait also asks for not busy: a tunnel that no longer
// counts as connected may still be coming down.
QCoro::Task<> disconnectAndWait(tour::Tour& tour) {
    VpnConnection* connection = home(tour)->connection();
    co_await tour.waitFor([connection] { return !connection->isBusy(); }, QStringLiteral("a settled tunnel"));
    if (connection->isConnected()) connection->toggle();
    co_await tour.waitFor([connection] { return !connection->isConnected() && !connection->isBusy(); },
                          QStringLiteral("disconnected"));
}

// Opens the products as a page following `state` and saves it once the row shows `badge`.
QCoro::Task<> shotProducts(tour::Tour& tour, HomeScreenState* state, QString badge, QString name) {
    auto* products = openPage<ProductsScreenState>(
        Route::Products, {{QStringLiteral("threatBlocking"), QVariant::fromValue(state->threatBlocking())}});
    // GCC 12 destroys a co_await expression's temporaries twice: nothing in it may own memory.
    const QString* wanted = &badge;
    const QString what = QStringLiteral("the Threat Protection row to say ") + badge;
    // The lambda holds two plain pointers and so owns nothing. Both stay valid through the wait:
    // the page is popped only later, and the badge lives in this coroutine's frame.
    co_await tour.waitFor([products, wanted] { return products->threatBadge() == *wanted; }, what);
    co_await tour.shot(name);
    Navigator::instance().popToRoot();
    // Lets the page go before returning. It follows the home passed in, which the caller may
    // destroy right afterwards.
    co_await tour.settle();
}

// Goes through three looks of the row: switch not yet read and switch off, both with the tunnel
// up, then switch on with the tunnel down. The tunnel is connected once and brought down only for
// the last.
PELMORA_TOUR_STEP(430, "settings.products", [](tour::Tour& tour) -> QCoro::Task<> {
    HomeScreenState* real = home(tour);
    // Empty if the switch has not been read yet. It is kept so that the setting can be put back at
    // the end.
    const std::optional<bool> setting = real->threatProtection()->enabled();
    co_await connectAndWait(tour);
    {
        // A home that has not read the switch yet, over the running tunnel.
        HomeScreenState unread;
        // This home has its own connection object, which must first notice the running tunnel.
        // Until then its row would not show the connected look.
        unread.connection()->open();
        co_await tour.waitFor([&unread] { return unread.connection()->isConnected(); },
                              QStringLiteral("the second home to see the tunnel"));
        // The picture depends on the switch being unread, so a value here would make it show an
        // ordinary state. The row is expected to say on in this case.
        if (unread.threatProtection()->enabled()) throw tour::TourError("the second home read the switch");
        co_await shotProducts(tour, &unread, ProductsScreenState::onBadge(),
                              QStringLiteral("products-threat-unknown-connected"));
    }
    real->threatProtection()->set(false);
    co_await shotProducts(tour, real, ProductsScreenState::offBadge(),
                          QStringLiteral("products-threat-off-connected"));
    real->threatProtection()->set(true);
    co_await disconnectAndWait(tour);
    co_await shotProducts(tour, real, ProductsScreenState::threatLook(true, false).badge,
                          QStringLiteral("products-threat-on-disconnected"));
    // Puts the user's setting back. If none had been read at the start, the switch is left on.
    real->threatProtection()->set(setting.value_or(true));
});

PELMORA_TOUR_STEP(440, "settings.products-rail", [](tour::Tour& tour) -> QCoro::Task<> {
    HomeScreenState* real = home(tour);
    co_await connectAndWait(tour);
    // Shows the products as a destination of the home and not as a page on the stack, so there is
    // nothing to pop. Selecting the VPN destination at the end undoes it.
    real->navigation()->selectDest(HomeNavigation::PelmoraRailDest::apps);
    auto* products =
        tour.item(QStringLiteral("destApps"))->property("screenState").value<ProductsScreenState*>();
    if (!products) throw tour::TourError("the Apps destination has no products state");
    // Worked out from the home itself, so the step passes with the switch on or off, as long as
    // the destination agrees with the home.
    const QString expected =
        real->threatBlockingActive() ? ProductsScreenState::onBadge() : ProductsScreenState::offBadge();
    const QString* wanted = &expected;
    const QString what = QStringLiteral("the Apps destination to follow the home (") + expected + u')';
    co_await tour.waitFor([products, wanted] { return products->threatBadge() == *wanted; }, what);
    co_await tour.settle();
    // One picture at the window's present size; the desktop suffix is written into the name by
    // hand.
    co_await tour.shotAsIs(QStringLiteral("products-rail-connected-desktop"));
    real->navigation()->selectDest(HomeNavigation::PelmoraRailDest::vpn);
    co_await disconnectAndWait(tour);
});

PELMORA_TOUR_STEP(450, "settings.products-coming-soon", [](tour::Tour& tour) -> QCoro::Task<> {
    auto* products = openPage<ProductsScreenState>(
        Route::Products,
        {{QStringLiteral("threatBlocking"), QVariant::fromValue(home(tour)->threatBlocking())}});
    co_await tour.settle();
    // Called on the state directly, in place of a tap on the row. The wait after it also checks
    // the wording of the bar.
    products->comingSoonTap();
    co_await waitForSnackBar(tour, ProductsScreenState::comingSoonText());
    co_await tour.shot(QStringLiteral("products-coming-soon"));
    clearSnackBars();
    Navigator::instance().popToRoot();
});

} // namespace
