#include "home/home_navigator.h"

#include "navigator.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQuickItem>

namespace {

// Waits until a pushed page is gone. A page that answers something declares the signal
// "closed(QVariant result)" and emits it before it pops itself.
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
public slots:
    void pageClosed(const QVariant& value) { finish(value); }
signals:
    void finished();

private:
    void finish(const QVariant& value) {
        if (m_done) return;
        m_done = true;
        result = value;
        emit finished();
    }
    bool m_done = false;
};

QCoro::Task<QVariant> pushAndWait(QString name, QVariantMap properties) {
    QPointer<QQuickItem> page = Navigator::instance().pushNamed(name, properties);
    if (!page) co_return QVariant();
    PageWaiter waiter(page);
    co_await qCoro(&waiter, &PageWaiter::finished);
    co_return waiter.result;
}

class PageNavigator : public HomeNavigator {
public:
    QCoro::Task<std::optional<QString>> openLocations(QString currentCode) override {
        QVariantMap properties;
        properties.insert(QStringLiteral("currentCode"), currentCode);
        const QVariant result = co_await pushAndWait(QString::fromLatin1(locationsPage), properties);
        if (result.metaType().id() != QMetaType::QString || result.toString().isEmpty())
            co_return std::nullopt;
        co_return result.toString();
    }
    QCoro::Task<> openProfile() override {
        QVariantMap properties;
        properties.insert(QStringLiteral("embedded"), false);
        co_await pushAndWait(QString::fromLatin1(profilePage), properties);
    }
    QCoro::Task<> openSettings() override { co_await pushAndWait(QString::fromLatin1(settingsPage), {}); }
};

} // namespace

std::shared_ptr<HomeNavigator> HomeNavigator::createDefault() {
    return std::make_shared<PageNavigator>();
}

#include "home_navigator.moc"
