#include "home/home_navigator.h"

#include "navigation/navigator.h"
#include "platform/one_shot.h"

#include <QPointer>
#include <QQuickItem>

namespace {

// Waits until a pushed page is gone. A page that answers something declares the signal
// "closed(QVariant result)" and emits it before it pops itself.
class PageClosedRelay : public QObject {
    Q_OBJECT
public:
    PageClosedRelay(QQuickItem* page, std::function<void(QVariant)> deliver)
        : QObject(page)
        , m_deliver(std::move(deliver)) {
        const int index = page->metaObject()->indexOfSignal("closed(QVariant)");
        if (index >= 0)
            QMetaObject::connect(page, index, this, metaObject()->indexOfSlot("pageClosed(QVariant)"));
    }
    // The page owns the relay: a page that goes without answering answers nothing.
    ~PageClosedRelay() override { m_deliver(QVariant()); }

public slots:
    void pageClosed(const QVariant& value) { m_deliver(value); }

private:
    std::function<void(QVariant)> m_deliver;
};

QCoro::Task<QVariant> pushAndWait(QString name, QVariantMap properties) {
    QPointer<QQuickItem> page = Navigator::instance().pushNamed(name, properties);
    if (!page) co_return QVariant();
    const auto closed = OneShot<QVariant>::create();
    new PageClosedRelay(page, closed->deliverer());
    co_return co_await *closed;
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
