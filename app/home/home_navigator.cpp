#include "home/home_navigator.h"

#include "navigation/navigator.h"

#include <QTimer>

#include <QPointer>
#include <QQuickItem>
#include <coroutine>

namespace {

// Waits until a pushed page is gone. A page that answers something declares the signal
// "closed(QVariant result)" and emits it before it pops itself. The waiting coroutine is resumed
// from the event loop, not from inside the page's signal.
class PageWaiter : public QObject {
    Q_OBJECT
public:
    explicit PageWaiter(QQuickItem* page) {
        const int index = page->metaObject()->indexOfSignal("closed(QVariant)");
        if (index >= 0)
            QMetaObject::connect(page, index, this, metaObject()->indexOfSlot("pageClosed(QVariant)"));
        connect(page, &QObject::destroyed, this, [this] { finish({}); });
    }
    QVariant result;
    bool done = false;
    std::coroutine_handle<> waiter;

    struct Awaiter {
        PageWaiter* pageWaiter;
        bool await_ready() const noexcept { return pageWaiter->done; }
        void await_suspend(std::coroutine_handle<> handle) { pageWaiter->waiter = handle; }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() { return {this}; }

public slots:
    void pageClosed(const QVariant& value) { finish(value); }

private:
    void finish(const QVariant& value) {
        if (done) return;
        done = true;
        result = value;
        if (waiter) QTimer::singleShot(0, this, [handle = std::exchange(waiter, {})] { handle.resume(); });
    }
};

QCoro::Task<QVariant> pushAndWait(QString name, QVariantMap properties) {
    QPointer<QQuickItem> page = Navigator::instance().pushNamed(name, properties);
    if (!page) co_return QVariant();
    auto* waiter = new PageWaiter(page);
    co_await *waiter;
    const QVariant result = waiter->result;
    waiter->deleteLater();
    co_return result;
}

class PageNavigator : public HomeNavigator {
public:
    QCoro::Task<std::optional<QString>> openLocations(QString currentCode) override {
        QVariantMap properties;
        properties.insert(QStringLiteral("currentCode"), currentCode);
        const QString name = QString::fromLatin1(locationsPage);
        const QVariant result = co_await pushAndWait(name, properties);
        if (result.metaType().id() != QMetaType::QString || result.toString().isEmpty())
            co_return std::nullopt;
        co_return result.toString();
    }
    QCoro::Task<> openProfile() override {
        QVariantMap properties;
        properties.insert(QStringLiteral("embedded"), false);
        const QString name = QString::fromLatin1(profilePage);
        co_await pushAndWait(name, properties);
    }
    QCoro::Task<> openSettings() override {
        const QString name = QString::fromLatin1(settingsPage);
        co_await pushAndWait(name, QVariantMap());
    }
};

} // namespace

std::shared_ptr<HomeNavigator> HomeNavigator::createDefault() {
    return std::make_shared<PageNavigator>();
}

#include "home_navigator.moc"
