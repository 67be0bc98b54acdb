/*
 * Opens each page through the root navigator and suspends until it closes; the two pages without
 * an answer drop the result.
 */
#include "home/home_navigator.h"

#include "navigation/navigator.h"

namespace {

class PageNavigator : public HomeNavigator {
public:
    QCoro::Task<std::optional<QString>> openLocations(QString currentCode) override {
        QVariantMap args;
        args.insert(QStringLiteral("currentCode"), currentCode);
        const QVariant result = co_await Navigator::instance().openAndWait(Route::Locations, args);
        // Closing without a pick may give no value at all, so the type is tested first. A
        // non-string or an empty string both count as "nothing picked".
        if (result.metaType().id() != QMetaType::QString || result.toString().isEmpty())
            co_return std::nullopt;
        co_return result.toString();
    }
    QCoro::Task<> openProfile() override { co_await Navigator::instance().openAndWait(Route::Profile); }
    QCoro::Task<> openSettings() override { co_await Navigator::instance().openAndWait(Route::Settings); }
};

} // namespace

std::shared_ptr<HomeNavigator> HomeNavigator::createDefault() {
    return std::make_shared<PageNavigator>();
}
