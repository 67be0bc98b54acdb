// The settings' apps outside the VPN: nothing chosen yet, two apps chosen (with their icons, as
// their desktop entries give them), and choosing among the installed apps.
#include "desktop/excluded_apps.h"
#include "home/home_screen_state.h"
#include "navigation/navigator.h"
#include "tour.h"

#include <QDir>
#include <QFile>

namespace {

// Installs two made-up applications, then shows the settings' list of apps outside the VPN empty,
// with both chosen, and while choosing. installFixtureApps() writes the desktop entries and icons
// that ExcludedApps is then asked to refresh from, and shootBothSizes() saves each state at
// desktop and phone size. The choices live in the ExcludedApps singleton, so the step takes them
// back before returning to the root page.
HomeScreenState* home(tour::Tour& tour) {
    auto* state = qobject_cast<HomeScreenState*>(tour.homeState());
    if (!state) throw tour::TourError("the home screen's state is not a HomeScreenState");
    return state;
}

// The id does triple duty: it names the desktop file, the icon file and the Icon key. For
// org.example.Bank these are org.example.Bank.desktop, org.example.Bank.svg and
// Icon=org.example.Bank.
struct FixtureApp {
    const char* id;
    const char* name;
    const char* colour;
};

constexpr FixtureApp fixtureApps[] = {{"org.example.Bank", "Bank of Examples", "#2e7d32"},
                                      {"org.example.Printer", "Printer Tool", "#c62828"}};

// Two applications of the run's own data folder, each with an icon in its hicolor theme folder.
void installFixtureApps() {
    // The files go below XDG_DATA_HOME, which must be set for the run: an empty value would turn
    // the paths into /applications and /icons at the root.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    QDir().mkpath(data + QStringLiteral("/applications"));
    QDir().mkpath(data + QStringLiteral("/icons/hicolor/scalable/apps"));
    for (const FixtureApp& app : fixtureApps) {
        QFile entry(QStringLiteral("%1/applications/%2.desktop").arg(data, QLatin1String(app.id)));
        QFile icon(QStringLiteral("%1/icons/hicolor/scalable/apps/%2.svg").arg(data, QLatin1String(app.id)));
        // WriteOnly truncates, so files from an earlier run are overwritten and not appended to.
        if (!entry.open(QIODevice::WriteOnly) || !icon.open(QIODevice::WriteOnly))
            throw tour::TourError("cannot write the tour's applications");
        // Exec=true names a command that does nothing and succeeds. The %U stays in the entry as
        // written, because arg() replaces only numbered places such as %1.
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true %U\nIcon=%2\n")
                        .arg(QLatin1String(app.name), QLatin1String(app.id))
                        .toUtf8());
        icon.write(
            QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 48 48'><rect x='4' "
                           "y='4' width='40' height='40' rx='10' fill='%1'/><circle cx='24' cy='24' r='10' "
                           "fill='white'/></svg>")
                .arg(QLatin1String(app.colour))
                .toUtf8());
    }
}

QCoro::Task<> shootBothSizes(tour::Tour& tour, const QString& name) {
    for (const auto& [size, suffix] :
         {std::pair{tour::Tour::desktopSize, "desktop"}, {tour::Tour::phoneSize, "phone"}}) {
        co_await tour.resize(size);
        co_await tour.settle();
        // The anchor is the choose row, so that row must exist in each of the three states shown.
        tour.scrollIntoView(QStringLiteral("excludedAppsChooseRow"));
        co_await tour.settle(100);
        co_await tour.shotAsIs(name + QLatin1Char('-') + QLatin1String(suffix));
    }
    co_await tour.resize(tour::Tour::desktopSize);
}

} // namespace

PELMORA_TOUR_STEP(905, "desktop.apps-outside-vpn", [](tour::Tour& tour) -> QCoro::Task<> {
    installFixtureApps();
    ExcludedApps& apps = ExcludedApps::instance();
    home(tour)->openSettings();
    co_await tour.waitFor(
        [&tour] { return tour.window()->findChild<QQuickItem*>(QStringLiteral("excludedAppsChooseRow")); },
        QStringLiteral("the settings screen's apps outside the VPN"));
    // Comes after installFixtureApps(), so that the list is read again with the two new entries on
    // disk.
    apps.refresh();
    co_await shootBothSizes(tour, QStringLiteral("settings-apps-outside-vpn-empty"));

    // Apps are chosen by desktop file name, so the suffix is added to the bare id:
    // org.example.Bank becomes org.example.Bank.desktop.
    for (const FixtureApp& app : fixtureApps)
        apps.setChosen(QStringLiteral("%1.desktop").arg(QLatin1String(app.id)), true);
    co_await shootBothSizes(tour, QStringLiteral("settings-apps-outside-vpn-chosen"));

    QMetaObject::invokeMethod(tour.item(QStringLiteral("excludedAppsChooseRow")), "activate");
    co_await shootBothSizes(tour, QStringLiteral("settings-apps-outside-vpn-choosing"));
    // The row is activated a second time to undo the activation above before the choices are taken
    // back.
    QMetaObject::invokeMethod(tour.item(QStringLiteral("excludedAppsChooseRow")), "activate");
    for (const FixtureApp& app : fixtureApps)
        apps.setChosen(QStringLiteral("%1.desktop").arg(QLatin1String(app.id)), false);
    Navigator::instance().popToRoot();
    co_await tour.settle();
});
