#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The pages the home screen opens over itself. Each call completes when the page has closed;
// the locations page answers the code the user picked, if any. The default one pushes the
// pages registered with the root Navigator under the names below, so a page only has to
// register itself to be reachable.
class HomeNavigator {
public:
    static constexpr auto locationsPage = "locations";
    static constexpr auto profilePage = "profile";
    static constexpr auto settingsPage = "settings";

    virtual ~HomeNavigator() = default;
    virtual QCoro::Task<std::optional<QString>> openLocations(QString currentCode) = 0;
    virtual QCoro::Task<> openProfile() = 0;
    virtual QCoro::Task<> openSettings() = 0;

    static std::shared_ptr<HomeNavigator> createDefault();
};
