// The settings' connection check before a check, with the tunnel guarded (no leak), and after the
// leak guard went away with the home router as resolver (two leaks), and with the kill switch's
// table opened beside a public route, read through the tunnel service. The tour has no tunnel, so
// the check reads recorded output of ip and nft instead of the system's.
#include "navigation/navigator.h"
#include "settings/connection_check_state.h"
#include "settings/settings_screen_state.h"
#include "tour.h"
#include "vpn/connection_check.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using ConnectionCheck::SystemState;

// Feeds the settings' connection check three recorded snapshots of links, routes, firewall and
// resolver, and saves pictures of its row before the first run and after each one. guarded() and
// leaking() build their SystemState from the shared JSON constants, while opened() starts from
// guarded() and moves the firewall facts into a service reply. runCheck() installs a snapshot as
// the check's source, activates the row and waits for an expected number of findings. The settings
// page must be open first, because runCheck() looks up both the check and the row in the window.
// The source is set statically, so the step replaces it with an empty one before leaving.
constexpr auto links = R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"]},)"
                       R"({"ifindex":3,"ifname":"eth0","flags":["BROADCAST","MULTICAST","UP","LOWER_UP"]},)"
                       R"({"ifindex":4,"ifname":"dovuvevude","flags":["POINTOPOINT","NOARP","UP"]}])";
constexpr auto routes = R"([{"dst":"0.0.0.0/1","dev":"dovuvevude"},{"dst":"128.0.0.0/1","dev":"dovuvevude"},)"
                        R"({"dst":"default","gateway":"192.168.1.1","dev":"eth0"}])";
// The IPv6 probe leaves through eth0 in guarded() and leaking() alike, so what differs for IPv6
// between the two is the drop rule, not the route.
constexpr auto uplinkIpv6 = R"([{"dst":"2000::1","gateway":"2001:db8:1::1","dev":"eth0"}])";
constexpr auto nftHeader = R"({"metainfo":{"version":"1.0.6","json_schema_version":1}})";

SystemState guarded() {
    SystemState state;
    state.links = links;
    state.routes = routes;
    state.nftTables = QByteArray(R"({"nftables":[)") + nftHeader +
                      R"(,{"table":{"family":"inet","name":"pelmora_guard","handle":1}}]})";
    // The rule drops output whose nfproto is ipv6, which is what keeps the eth0 route for the IPv6
    // probe from being a leak here.
    state.guardRules =
        QByteArray(R"({"nftables":[)") + nftHeader +
        R"(,{"rule":{"family":"inet","table":"pelmora_guard","chain":"output","handle":2,"expr":[)"
        R"({"match":{"op":"==","left":{"meta":{"key":"nfproto"}},"right":"ipv6"}},{"drop":null}]}}]})";
    state.resolvConf = "nameserver 10.64.0.1\n";
    // Route answers are looked up by address, so this key must equal the nameserver in resolvConf
    // above. Change one and the other has to follow.
    state.routeGet.insert(QStringLiteral("10.64.0.1"), R"([{"dst":"10.64.0.1","dev":"dovuvevude"}])");
    state.routeGet.insert(QString::fromLatin1(ConnectionCheck::ipv6Probe), uplinkIpv6);
    return state;
}

// Differs from guarded() in two ways: the ruleset lists no table and guardRules stays empty, and
// the nameserver is the router, reached through eth0. The /1 routes are unchanged, so ordinary
// IPv4 traffic still takes the tunnel.
SystemState leaking() {
    SystemState state;
    state.links = links;
    state.routes = routes;
    state.nftTables = QByteArray(R"({"nftables":[)") + nftHeader + "]}";
    state.resolvConf = "nameserver 192.168.1.1\n";
    state.routeGet.insert(QStringLiteral("192.168.1.1"), R"([{"dst":"192.168.1.1","dev":"eth0"}])");
    state.routeGet.insert(QString::fromLatin1(ConnectionCheck::ipv6Probe), uplinkIpv6);
    return state;
}

// Read through the tunnel service, as a user's check reads it: the leak guard in place, the kill
// switch's table opened (its output chain accepts), and a public network routed beside the tunnel.
SystemState opened() {
    SystemState state = guarded();
    state.routes = R"([{"dst":"0.0.0.0/1","dev":"dovuvevude"},{"dst":"128.0.0.0/1","dev":"dovuvevude"},)"
                   R"({"dst":"default","gateway":"192.168.1.1","dev":"eth0"},)"
                   R"({"dst":"203.0.113.0/24","gateway":"192.168.1.1","dev":"eth0"}])";
    const QByteArray killSwitch =
        QByteArray(R"({"nftables":[)") + nftHeader +
        R"(,{"table":{"family":"inet","name":"pelmora","handle":2}},)"
        R"({"chain":{"family":"inet","table":"pelmora","name":"output","handle":1,"type":"filter",)"
        R"("hook":"output","prio":0,"policy":"accept"}}]})";
    // Wraps text as a D-Bus variant in JSON form, where type "s" marks a string. The nft output
    // therefore travels as an escaped string inside the reply, not as nested JSON.
    const auto text = [](const QByteArray& json) {
        return QJsonObject{{QStringLiteral("type"), QStringLiteral("s")},
                           {QStringLiteral("data"), QString::fromUtf8(json)}};
    };
    const QJsonObject entries{{QStringLiteral("killSwitch"), text(killSwitch)},
                              {QStringLiteral("leakGuard"), text(state.guardRules)},
                              {QStringLiteral("endpoint"), text("198.51.100.7:51820")}};
    // The reply body is an array with one a{sv} dictionary, hence the QJsonArray around entries.
    state.serviceFirewall = QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("a{sv}")},
                                                      {QStringLiteral("data"), QJsonArray{entries}}})
                                .toJson(QJsonDocument::Compact);
    // Cleared last, since entries copied guardRules above. With both fields empty, the firewall
    // facts in this snapshot are found in serviceFirewall alone.
    state.nftTables.clear();
    state.guardRules.clear();
    return state;
}

// Takes the snapshot by value so that it lives in the coroutine's frame and does not depend on the
// caller's copy.
QCoro::Task<SystemState> recorded(SystemState state) {
    co_return state;
}

// Opens a route and returns its page's screenState as State. A missing page and a state of another
// type both end in the same TourError, so callers never get null.
template <typename State> State* openPage(Route::Name route) {
    QQuickItem* page = Navigator::instance().open(route, {});
    auto* state = page ? page->property("screenState").value<State*>() : nullptr;
    if (!state) throw tour::TourError("the page opened without its state");
    return state;
}

QCoro::Task<> shootBothSizes(tour::Tour& tour, const QString& name) {
    for (const auto& [size, suffix] :
         {std::pair{tour::Tour::desktopSize, "desktop"}, {tour::Tour::phoneSize, "phone"}}) {
        co_await tour.resize(size);
        co_await tour.settle();
        // Scrolled after the resize has settled, because a new window size moves the row; the
        // second settle lets the scrolling finish before the picture.
        tour.scrollIntoView(QStringLiteral("connectionCheckRow"));
        co_await tour.settle(100);
        co_await tour.shotAsIs(name + QLatin1Char('-') + QLatin1String(suffix));
    }
    co_await tour.resize(tour::Tour::desktopSize);
}

// Runs the check on state and waits until its last finding is shown.
QCoro::Task<> runCheck(tour::Tour& tour, SystemState state, int findings) {
    // The lambda owns its copy of the snapshot, so the source stays valid after runCheck() returns
    // and gives the same answer however often it is called.
    ConnectionCheckState::setSource([state] { return recorded(state); });
    auto* check = tour.window()->findChild<ConnectionCheckState*>();
    if (!check) throw tour::TourError("the settings screen has no connection check");
    QMetaObject::invokeMethod(tour.item(QStringLiteral("connectionCheckRow")), "activate");
    // Waiting for running() to be false is not enough, as that can hold before the check has
    // begun. The count settles it: the step expects 5, 6 and then 5 findings, so results left from
    // the run before cannot satisfy the wait.
    co_await tour.waitFor(
        [check, findings] { return !check->running() && check->findings().size() == findings; },
        QStringLiteral("the connection check's findings"));
}

} // namespace

PELMORA_TOUR_STEP(720, "settings.connection-check", [](tour::Tour& tour) -> QCoro::Task<> {
    openPage<SettingsScreenState>(Route::Settings);
    co_await tour.waitFor(
        [&tour] { return tour.window()->findChild<QQuickItem*>(QStringLiteral("connectionCheckRow")); },
        QStringLiteral("the settings screen's connection check"));
    co_await shootBothSizes(tour, QStringLiteral("settings-connection-check-idle"));
    co_await runCheck(tour, guarded(), 5);
    co_await shootBothSizes(tour, QStringLiteral("settings-connection-check-no-leak"));
    co_await runCheck(tour, leaking(), 6);
    co_await shootBothSizes(tour, QStringLiteral("settings-connection-check-leaks"));
    co_await runCheck(tour, opened(), 5);
    co_await shootBothSizes(tour, QStringLiteral("settings-connection-check-kill-switch-opened"));
    // Takes the recorded snapshot away, so that a check run later in the tour does not read
    // opened().
    ConnectionCheckState::setSource({});
    Navigator::instance().popToRoot();
    co_await tour.settle();
});
