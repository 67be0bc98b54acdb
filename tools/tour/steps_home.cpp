// The home screen's states: idle, connecting, connected, another location while connected, every
// rail destination and tab, a rail tooltip, the score card in its states, the locations page, the
// update banner and the gate.
#include "tour.h"

#include "backend/brain.h"
#include "dev_server.h"
#include "home/home_screen_state.h"
#include "navigation/navigator.h"
#include "records/dwm_records.h"
#include "threat/threat_protection_setting.h"
#include "vpn/vpn_connection.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QQuickItem>
#include <utility>

namespace {

// Walks the home screen through its states by driving the objects behind it: the connection, the
// navigation, the Threat Protection switch and the update notice. Steps share one live tunnel and
// account, so connectAndWait() and disconnectAndWait() bring the tunnel to a known state whatever
// came before. signInAs() replaces the home screen, which makes pointers taken from home() before
// it stale; they have to be fetched again. The score and gate steps finish by signing in as the
// demo account, and the window size is often left as the last picture needed it.
HomeScreenState* home(tour::Tour& tour) {
    auto* state = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!state) throw tour::TourError("the home screen's state is not a HomeScreenState");
    return state;
}

// Works from any starting state: connected returns at once, busy is waited out, and idle is
// toggled first. A connection that ends up failing shows as the wait not being met.
QCoro::Task<> connectAndWait(tour::Tour& tour) {
    VpnConnection* connection = home(tour)->connection();
    if (!connection->isConnected()) {
        if (!connection->isBusy()) connection->toggle();
        co_await tour.waitFor([connection] { return connection->isConnected(); },
                              QStringLiteral("connected"));
    }
}

QCoro::Task<> disconnectAndWait(tour::Tour& tour) {
    VpnConnection* connection = home(tour)->connection();
    // Settles first, because a connection still on its way is not yet connected: the test below
    // would skip the toggle and the tunnel would then come up.
    co_await tour.waitFor([connection] { return !connection->isBusy(); }, QStringLiteral("a settled tunnel"));
    if (connection->isConnected()) connection->toggle();
    co_await tour.waitFor([connection] { return !connection->isConnected() && !connection->isBusy(); },
                          QStringLiteral("disconnected"));
}

// Starts a connection and saves the window while it is still on its way, at the current size.
QCoro::Task<> shotConnecting(tour::Tour& tour, QString name) {
    // Starting from disconnected makes the toggle below a connect, also on a second call straight
    // after the first has connected.
    co_await disconnectAndWait(tour);
    VpnConnection* connection = home(tour)->connection();
    connection->toggle();
    co_await tour.waitFor([connection] { return connection->isBusy(); }, QStringLiteral("connecting"));
    co_await tour.shotAsIs(name);
    // The tunnel may finish connecting while the picture is saved, which is accepted. Neither busy
    // nor connected means that the attempt ended in failure, and this names the picture concerned
    // instead of leaving it to the wait below.
    if (!connection->isBusy() && !connection->isConnected())
        throw tour::TourError("the connection failed before " + name.toStdString() + " was saved");
    co_await tour.waitFor([connection] { return connection->isConnected(); }, QStringLiteral("connected"));
}

void scrollMobileHomeToEnd(tour::Tour& tour) {
    auto* flickable =
        tour.item(QStringLiteral("mobileHomeScroll"))->property("contentItem").value<QQuickItem*>();
    if (!flickable) throw tour::TourError("the mobile home has no scrolling area");
    // The furthest scroll position is the content's height less the visible height: 1000 of
    // content in a 700 view gives 300. Content shorter than the view would give a negative value,
    // so it is held at 0.
    flickable->setProperty("contentY",
                           qMax(0.0, flickable->property("contentHeight").toReal() - flickable->height()));
}

// Leaves the window at phone size with the home scrolled back to the top, so the next call starts
// from the same place.
QCoro::Task<> shotScore(tour::Tour& tour, QString name) {
    co_await tour.resize(tour::Tour::phoneSize);
    scrollMobileHomeToEnd(tour);
    co_await tour.settle(800);
    co_await tour.shotAsIs(name + QStringLiteral("-phone"));
    // Looked up afresh, since the area found before the waits belongs to scrollMobileHomeToEnd()
    // and is not returned.
    auto* flickable =
        tour.item(QStringLiteral("mobileHomeScroll"))->property("contentItem").value<QQuickItem*>();
    flickable->setProperty("contentY", 0);
}

// Uses homeScreen() as the test: its TourError is taken to mean that no home screen is there, and
// its result is dropped.
bool signedIn(tour::Tour& tour) {
    try {
        tour.homeScreen();
        return true;
    } catch (const tour::TourError&) {
        return false;
    }
}

// Signs out and in again as the account given, to a new home screen without the gate, disconnected.
QCoro::Task<> signInAs(tour::Tour& tour, QString email, QString password) {
    co_await disconnectAndWait(tour);
    co_await Brain::instance().signOut();
    // The wait's conditions capture this plain pointer by value; the tour itself outlives the
    // coroutine's waits.
    tour::Tour* t = &tour;
    // Waiting for the old home screen to go matters: otherwise the wait after signIn() could be
    // satisfied by the old one.
    co_await tour.waitFor([t] { return !signedIn(*t); }, QStringLiteral("the sign-in screen"));
    co_await Brain::instance().signIn(email, password);
    co_await tour.waitFor(
        [t] {
            // The home screen may not be there yet while signing in. home() then throws, which
            // counts as not ready, so the wait goes on instead of the step failing.
            try {
                return !home(*t)->updateNotice()->showsGate();
            } catch (const tour::TourError&) {
                return false;
            }
        },
        QStringLiteral("a new home screen"));
}

// Both strings are named locals, not temporaries inside the co_await, for the compiler reason
// given in the score step.
QCoro::Task<> signInAsDemo(tour::Tour& tour) {
    const QString email = tour.server().demoEmail();
    const QString password = tour.server().demoPassword();
    co_await signInAs(tour, email, password);
}

// The shared tooltip's popup when it is open with this text.
bool toolTipShown(tour::Tour& tour, const QString& text) {
    // Qt Quick Controls puts popups in a QQuickOverlay under the window's content item. The
    // overlay's children are the popups' visual items, and each one's QObject parent is the popup,
    // which holds the text and opened state.
    for (QQuickItem* layer : tour.window()->contentItem()->childItems()) {
        if (!layer->inherits("QQuickOverlay")) continue;
        for (QQuickItem* popupItem : layer->childItems()) {
            QObject* popup = popupItem->parent();
            // The text is compared as well as the type, because the tooltip is shared and may be
            // open for another item.
            if (popup && popup->inherits("QQuickToolTip") && popup->property("opened").toBool() &&
                popup->property("text").toString() == text)
                return true;
        }
    }
    return false;
}

QCoro::Task<> checkForUpdate(tour::Tour& tour, QJsonObject entry) {
    // The manifest must be written before check() reads it, so that the awaited check already sees
    // this entry.
    tour.writeManifest(entry);
    co_await home(tour)->updateNotice()->check();
}

PELMORA_TOUR_STEP(100, "home.idle", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await disconnectAndWait(tour);
    co_await tour.shot(QStringLiteral("home-idle"));
});

PELMORA_TOUR_STEP(110, "home.connecting", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await tour.resize(tour::Tour::desktopSize);
    co_await shotConnecting(tour, QStringLiteral("home-connecting-desktop"));
    co_await tour.resize(tour::Tour::phoneSize);
    co_await shotConnecting(tour, QStringLiteral("home-connecting-phone"));
});

PELMORA_TOUR_STEP(120, "home.connected", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await connectAndWait(tour);
    VpnConnection* connection = home(tour)->connection();
    // elapsedMs() is in milliseconds, so the picture shows a timer that has visibly run instead of
    // one at zero.
    co_await tour.waitFor([connection] { return connection->elapsedMs() >= 3000; },
                          QStringLiteral("the connected timer to pass 3 s"));
    co_await tour.shot(QStringLiteral("home-connected"));
});

PELMORA_TOUR_STEP(130, "home.other-location", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await connectAndWait(tour);
    VpnConnection* connection = home(tour)->connection();
    connection->selectServer(QStringLiteral("DE"));
    co_await tour.shot(QStringLiteral("home-connected-germany-selected"));
    // Choosing another location while connected must change the selection and leave the tunnel up;
    // the picture would not prove that by itself.
    if (!connection->isConnected()) throw tour::TourError("selecting a server left the tunnel");
    // Puts the selection back to GB, so later steps do not connect to the location tried here.
    connection->selectServer(QStringLiteral("GB"));
});

PELMORA_TOUR_STEP(140, "home.rail", [](tour::Tour& tour) -> QCoro::Task<> {
    HomeNavigation* navigation = home(tour)->navigation();
    // The position in this list is cast to PelmoraRailDest below, so the order has to match the
    // enum's values 0 to 4. A reordered enum would save pictures under the wrong names.
    const char* names[] = {"vpn", "threat", "dark-web", "antivirus", "apps"};
    for (int dest = 0; dest < 5; ++dest) {
        navigation->selectDest(static_cast<HomeNavigation::PelmoraRailDest>(dest));
        co_await tour.settle();
        co_await tour.shotAsIs(QStringLiteral("home-rail-%1-desktop").arg(QLatin1String(names[dest])));
    }
    navigation->selectDest(HomeNavigation::PelmoraRailDest::vpn);
});

// A rail destination's name, shown once the pointer has rested on it for 350 ms.
PELMORA_TOUR_STEP(145, "home.rail-tooltip", [](tour::Tour& tour) -> QCoro::Task<> {
    QQuickItem* button =
        tour.item(QStringLiteral("railButton%1").arg(int(HomeNavigation::PelmoraRailDest::darkWeb)));
    const QString label = button->property("name").toString();
    // The label is what the tooltip is matched against, so an empty one would leave the test below
    // with nothing to tell tooltips apart by.
    if (label.isEmpty()) throw tour::TourError("the rail's dark web button has no name");
    tour.hover(button);
    co_await tour.waitFor([button] { return button->property("hovered").toBool(); },
                          QStringLiteral("the pointer over the rail button"));
    tour::Tour* t = &tour;
    const QString* text = &label;
    co_await tour.waitFor([t, text] { return toolTipShown(*t, *text); },
                          QStringLiteral("the rail's tooltip"));
    co_await tour.shotAsIs(QStringLiteral("home-rail-tooltip-desktop"));
    tour.unhover();
    // Waits for the tooltip to close, so it does not appear in a later step's picture.
    co_await tour.waitFor([t, text] { return !toolTipShown(*t, *text); },
                          QStringLiteral("the tooltip to go"));
});

PELMORA_TOUR_STEP(150, "home.tabs", [](tour::Tour& tour) -> QCoro::Task<> {
    HomeNavigation* navigation = home(tour)->navigation();
    co_await tour.resize(tour::Tour::phoneSize);
    // Indexed by tab number, so the names must follow the tab bar's order from 0 to 3.
    const char* names[] = {"home", "threat", "dark-web", "profile"};
    for (int tab = 0; tab < 4; ++tab) {
        navigation->switchTab(tab);
        co_await tour.settle();
        co_await tour.shotAsIs(QStringLiteral("home-tab-%1-phone").arg(QLatin1String(names[tab])));
    }
    navigation->switchTab(HomeNavigation::homeTab);
});

// The score with the dark web layer on belongs to the demo account, which watches an address; the
// states without it to the second account, whose monitor is off.
PELMORA_TOUR_STEP(160, "home.score", [](tour::Tour& tour) -> QCoro::Task<> {
    // The four demo pictures change one layer at a time: everything on, then Threat Protection
    // off, then the tunnel down as well, then Threat Protection on again with the tunnel still
    // down.
    HomeScreenState* state = home(tour);
    co_await connectAndWait(tour);
    state->threatProtection()->set(true);
    co_await shotScore(tour, QStringLiteral("home-score-all-on"));
    state->threatProtection()->set(false);
    co_await shotScore(tour, QStringLiteral("home-score-vpn-and-dark-web"));
    co_await disconnectAndWait(tour);
    co_await shotScore(tour, QStringLiteral("home-score-dark-web-only"));
    state->threatProtection()->set(true);
    co_await shotScore(tour, QStringLiteral("home-score-threat-and-dark-web"));

    // Built outside the co_await: GCC 12 destroys a co_await expression's temporaries twice.
    const QString quietEmail = tour.quietEmail();
    const QString quietPassword = tour.quietPassword();
    co_await signInAs(tour, quietEmail, quietPassword);
    const DwmSummary summary = co_await Brain::instance().listBreaches();
    // Checks the precondition for the next two pictures with the backend itself: a watched address
    // or an enabled monitor would add the dark web layer to the score.
    if (!summary.assets.isEmpty() || summary.enabled)
        throw tour::TourError("the second account's dark web monitor is on");
    // signInAs() made a new home screen, so the state fetched at the start of the step must not be
    // used any more.
    state = home(tour);
    ThreatProtectionSetting* threat = state->threatProtection();
    // enabled() is an optional that stays empty until the account's value is known. Waiting for it
    // keeps a late value from overriding the set(false) that follows.
    co_await tour.waitFor([threat] { return threat->enabled().has_value(); },
                          QStringLiteral("the second account's Threat Protection switch"));
    threat->set(false);
    co_await shotScore(tour, QStringLiteral("home-score-nothing-on"));
    // The backend was asked above; this asks the home's own view of the monitor, which is what the
    // score is drawn from.
    if (state->darkWeb()->on()) throw tour::TourError("the home counts the dark web monitor as on");
    co_await connectAndWait(tour);
    co_await shotScore(tour, QStringLiteral("home-score-vpn-only"));
    co_await signInAsDemo(tour);
});

PELMORA_TOUR_STEP(170, "home.locations", [](tour::Tour& tour) -> QCoro::Task<> {
    home(tour)->openLocations();
    // Depth 2 is the root with the locations page on top, so the step must start at the root.
    co_await tour.waitFor([] { return Navigator::instance().depth() == 2; },
                          QStringLiteral("the locations page"));
    QObject* locations =
        tour.item(QStringLiteral("locationsScreen"))->property("screenState").value<QObject*>();
    if (!locations) throw tour::TourError("the locations page has no state");
    co_await tour.shot(QStringLiteral("locations-all"));
    locations->setProperty("query", QStringLiteral("sing"));
    co_await tour.shot(QStringLiteral("locations-sing"));
    locations->setProperty("query", QStringLiteral("xyz"));
    co_await tour.shot(QStringLiteral("locations-xyz"));
    // Drops the page along with its query, returning to the home screen.
    Navigator::instance().pop();
});

// The end of the desktop's location list, with its coming-soon rows, which the home shows only
// when scrolled.
PELMORA_TOUR_STEP(175, "home.server-list-end", [](tour::Tour& tour) -> QCoro::Task<> {
    for (const auto& [size, suffix] :
         {std::pair{tour::Tour::desktopSize, "desktop"}, std::pair{tour::Tour::minimumSize, "minimum"}}) {
        co_await tour.resize(size);
        auto* list =
            tour.item(QStringLiteral("serverListScroll"))->property("contentItem").value<QQuickItem*>();
        if (!list) throw tour::TourError("the location list has nothing to scroll");
        const qreal end = list->property("contentHeight").toReal() - list->height();
        // A list that fits has no hidden end, so the picture would show nothing new; the step
        // fails instead. A content height of 500 in a 600 view gives -100 and stops here.
        if (end <= 0) throw tour::TourError("the location list fits without scrolling");
        list->setProperty("contentY", end);
        co_await tour.shotAsIs(QStringLiteral("home-server-list-end-") + QLatin1String(suffix));
        // Back to the top before the next size, where the end lies at a different position.
        list->setProperty("contentY", 0);
    }
    co_await tour.resize(tour::Tour::desktopSize);
});

PELMORA_TOUR_STEP(180, "home.update-banner", [](tour::Tour& tour) -> QCoro::Task<> {
    // latest_build is far above any real build, so an update is on offer, while min_build 0 leaves
    // the running build allowed: a banner and no gate.
    QJsonObject entry{{QStringLiteral("latest_build"), 1000000},
                      {QStringLiteral("min_build"), 0},
                      {QStringLiteral("latest_name"), QStringLiteral("2.1")}};
    co_await checkForUpdate(tour, entry);
    if (!home(tour)->updateNotice()->showsBanner())
        throw tour::TourError("the update check offered no banner");
    co_await tour.shot(QStringLiteral("home-update-banner"));
    home(tour)->updateNotice()->dismiss();
    co_await tour.shot(QStringLiteral("home-update-banner-dismissed"));
});

PELMORA_TOUR_STEP(190, "home.update-gate", [](tour::Tour& tour) -> QCoro::Task<> {
    co_await disconnectAndWait(tour);
    // With min_build raised to the same 1000000, the running build falls below the minimum, which
    // turns the offer into the gate.
    QJsonObject entry{{QStringLiteral("latest_build"), 1000000}, {QStringLiteral("min_build"), 1000000}};
    co_await checkForUpdate(tour, entry);
    if (!home(tour)->updateNotice()->showsGate()) throw tour::TourError("the update check did not gate");
    co_await tour.shot(QStringLiteral("home-update-gate"));
    // Later steps start from a home screen without the gate: sign in again to a new one.
    tour.writeManifest({{QStringLiteral("latest_build"), 0}, {QStringLiteral("min_build"), 0}});
    co_await signInAsDemo(tour);
});

} // namespace
