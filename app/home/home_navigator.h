#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The pages the home screen opens over itself. Each call completes when the page has closed;
// the locations page answers the code the user picked, if any. The default one opens the routes
// on the root Navigator; tests put their own in its place.
class HomeNavigator {
public:
    virtual ~HomeNavigator() = default;
    virtual QCoro::Task<std::optional<QString>> openLocations(QString currentCode) = 0;
    virtual QCoro::Task<> openProfile() = 0;
    virtual QCoro::Task<> openSettings() = 0;

    static std::shared_ptr<HomeNavigator> createDefault();
};
