/*
 * Plays the desktop's status area and notification service on the session bus, so that a test can
 * see what a program shows there and act as its user. When an item registers, its properties and
 * then its menu are read at once and again every 50 ms, and each good answer replaces the copy
 * kept. Notification calls are passed to the same FakeDesktop object, whose Snapshot returns
 * everything as one JSON text. ClickMenu, Activate and InvokeAction carry the user's side back to
 * the program. "ready" is printed only once the bus names are taken, so a caller should wait for
 * it.
 */
#include "fake_desktop_host.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QImage>
#include <QJsonDocument>

#include <cstdio>

namespace {

const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const QString menuInterface = QStringLiteral("com.canonical.dbusmenu");

// The session connection is shared within the process, so calls go out on the same connection that
// owns the names.
QDBusConnection bus() {
    return QDBusConnection::sessionBus();
}

// A D-Bus argument can only be read in the order it was written. The icon name and pixmaps are
// read and dropped because title and text come after them.
QJsonObject toolTipOf(const QDBusArgument& argument) {
    QString icon;
    QString title;
    QString text;
    argument.beginStructure();
    argument >> icon;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray data;
        argument.beginStructure();
        argument >> width >> height >> data;
        argument.endStructure();
    }
    argument.endArray();
    argument >> title >> text;
    argument.endStructure();
    return {{QStringLiteral("title"), title}, {QStringLiteral("text"), text}};
}

// The largest pixmap's colour where the icon draws its state dot (three quarters across and down).
QString dotColourOf(const QDBusArgument& argument) {
    QImage best;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0;
        int height = 0;
        QByteArray data;
        argument.beginStructure();
        argument >> width >> height >> data;
        argument.endStructure();
        // Skips pixmaps no wider than the best so far, and those whose data is not 4 bytes per
        // pixel: 22 by 22 needs 1936. The structure is already closed here, so the next one can be
        // read.
        if (width <= best.width() || data.size() != width * height * 4) continue;
        QImage image(width, height, QImage::Format_ARGB32);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The bytes come as alpha, red, green, blue whatever the machine's byte order, so
                // they are picked one by one. In a 22 wide image, pixel (2, 1) starts at byte 4 *
                // (22 + 2) = 96.
                const auto* p = reinterpret_cast<const uchar*>(data.constData()) + 4 * (y * width + x);
                image.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
            }
        best = image;
    }
    argument.endArray();
    if (best.isNull()) return {};
    // For a 22 pixel image this reads (16, 16), since 66 / 4 rounds down. name() leaves the alpha
    // out.
    return QColor(best.pixel(best.width() * 3 / 4, best.height() * 3 / 4)).name();
}

// Flattens the menu tree depth first: an entry comes before its children, and the nesting is not
// kept.
void readLayout(const QDBusArgument& argument, QJsonArray& entries) {
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    // Id 0 is the root, which is no entry itself, though its children are still read. A dbusmenu
    // may leave out properties that have their default value, hence the fallbacks.
    if (id != 0)
        entries.append(QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("label"), properties.value(QStringLiteral("label")).toString()},
            {QStringLiteral("enabled"), properties.value(QStringLiteral("enabled"), true).toBool()},
            {QStringLiteral("visible"), properties.value(QStringLiteral("visible"), true).toBool()},
            {QStringLiteral("type"),
             properties.value(QStringLiteral("type"), QStringLiteral("standard")).toString()}});
    argument.beginArray();
    while (!argument.atEnd()) {
        // Each child is a structure wrapped in a variant, so it is unwrapped before the recursion.
        QDBusVariant child;
        argument >> child;
        readLayout(child.variant().value<QDBusArgument>(), entries);
    }
    argument.endArray();
    argument.endStructure();
}

} // namespace

FakeWatcher::FakeWatcher(FakeDesktop& desktop)
    : m_desktop(desktop) {}

QStringList FakeWatcher::items() const {
    return m_desktop.items();
}

void FakeWatcher::RegisterStatusNotifierItem(const QString& service) {
    // An item names either its bus name (its object at /StatusNotifierItem) or an object path.
    const bool isPath = service.startsWith(QLatin1Char('/'));
    // A bare path does not say who owns it, so the caller's bus name is taken from the message
    // being handled.
    const QString name = isPath ? message().service() : service;
    const QString path = isPath ? service : QStringLiteral("/StatusNotifierItem");
    m_desktop.itemRegistered(name, path);
    emit StatusNotifierItemRegistered(name + path);
}

FakeNotifications::FakeNotifications(FakeDesktop& desktop)
    : m_desktop(desktop) {}

uint FakeNotifications::Notify(const QString& appName, uint replacesId, const QString& appIcon,
                               const QString& summary, const QString& body, const QStringList& actions,
                               const QVariantMap& hints, int) {
    // 0 asks for a new id; any other value keeps the id of the notification being replaced.
    const uint id = replacesId ? replacesId : m_nextId++;
    // Recorded before any delay, so the notification is known while its sender still waits for the
    // reply.
    m_desktop.notified(
        {{QStringLiteral("id"), qint64(id)},
         {QStringLiteral("appName"), appName},
         {QStringLiteral("appIcon"), appIcon},
         {QStringLiteral("summary"), summary},
         {QStringLiteral("body"), body},
         {QStringLiteral("actions"), QJsonArray::fromStringList(actions)},
         {QStringLiteral("desktopEntry"), hints.value(QStringLiteral("desktop-entry")).toString()}});
    if (const int delay = m_desktop.answerDelayMs(); delay > 0) {
        // Turns off the automatic reply, so the id returned below is ignored and the timer sends
        // it later. The message is copied because message() is only valid during the call.
        setDelayedReply(true);
        const QDBusMessage call = message();
        QTimer::singleShot(delay, this, [call, id] { bus().send(call.createReply(id)); });
    }
    return id;
}

void FakeNotifications::CloseNotification(uint id) {
    m_desktop.closed(id);
    emit NotificationClosed(id, 3);
}

// The return value is the first D-Bus output and the reference parameters follow as further ones,
// in this order.
QString FakeNotifications::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = QStringLiteral("Pelmora tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-desktop");
}

FakeDesktop::FakeDesktop()
    : m_watcher(*this)
    , m_notificationService(*this) {
    // Clients listen for ActionInvoked on the notification object, so the request is passed on to
    // be emitted there.
    connect(this, &FakeDesktop::actionRequested, &m_notificationService, &FakeNotifications::ActionInvoked);
    m_poll.setInterval(50);
    connect(&m_poll, &QTimer::timeout, this, &FakeDesktop::readItem);
}

bool FakeDesktop::start() {
    const auto all = QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                     QDBusConnection::ExportAllProperties;
    // The objects go up before the names, so a client that sees a name finds its object ready. The
    // chain stops at the first failure, such as a name another process already owns.
    return bus().registerObject(QStringLiteral("/StatusNotifierWatcher"), &m_watcher, all) &&
           bus().registerObject(QStringLiteral("/org/freedesktop/Notifications"), &m_notificationService,
                                all) &&
           bus().registerObject(QStringLiteral("/fake"), this, QDBusConnection::ExportAllSlots) &&
           bus().registerService(QStringLiteral("org.kde.StatusNotifierWatcher")) &&
           bus().registerService(QStringLiteral("org.freedesktop.Notifications")) &&
           bus().registerService(QStringLiteral("com.brantlow.test.FakeDesktop"));
}

void FakeDesktop::itemRegistered(const QString& service, const QString& path) {
    // Only the newest item is kept. The old copies are cleared so that a snapshot cannot mix two
    // items.
    m_items = {service + path};
    m_itemService = service;
    m_itemPath = path;
    m_item = {};
    m_menu = {};
    m_poll.start();
    readItem();
}

// Reads the item as a status area would: all its properties, then its menu's whole layout.
void FakeDesktop::readItem() {
    QDBusMessage getAll = QDBusMessage::createMethodCall(m_itemService, m_itemPath,
                                                         QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("GetAll"));
    getAll << itemInterface;
    // The call is asynchronous, so this process can go on answering calls, including those of the
    // program it is reading.
    auto* watcher = new QDBusPendingCallWatcher(bus().asyncCall(getAll), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *call;
        // On an error the last good copy stays and the next poll tries again.
        if (reply.isError()) return;
        const QVariantMap properties = reply.value();
        QJsonObject item;
        item.insert(QStringLiteral("status"), properties.value(QStringLiteral("Status")).toString());
        item.insert(QStringLiteral("toolTip"),
                    toolTipOf(properties.value(QStringLiteral("ToolTip")).value<QDBusArgument>()));
        item.insert(QStringLiteral("dotColour"),
                    dotColourOf(properties.value(QStringLiteral("IconPixmap")).value<QDBusArgument>()));
        m_menuPath = properties.value(QStringLiteral("Menu")).value<QDBusObjectPath>().path();
        m_item = item;
        if (m_menuPath.isEmpty()) return;
        QDBusMessage layout = QDBusMessage::createMethodCall(m_itemService, m_menuPath, menuInterface,
                                                             QStringLiteral("GetLayout"));
        // From the root (0), to any depth (-1), with an empty name list asking for every property.
        layout << 0 << -1 << QStringList();
        auto* menuCall = new QDBusPendingCallWatcher(bus().asyncCall(layout), this);
        connect(menuCall, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusMessage answer = done->reply();
            // The layout is the second value of the answer, after the menu's revision.
            if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().size() < 2) return;
            QJsonArray entries;
            readLayout(answer.arguments().at(1).value<QDBusArgument>(), entries);
            m_menu = entries;
        });
    });
}

QString FakeDesktop::Snapshot() const {
    QJsonObject snapshot = m_item;
    snapshot.insert(QStringLiteral("items"), QJsonArray::fromStringList(m_items));
    snapshot.insert(QStringLiteral("menu"), m_menu);
    snapshot.insert(QStringLiteral("notifications"), m_notifications);
    snapshot.insert(QStringLiteral("closed"), m_closed);
    return QString::fromUtf8(QJsonDocument(snapshot).toJson(QJsonDocument::Compact));
}

void FakeDesktop::InvokeAction(uint id, const QString& key) {
    emit actionRequested(id, key);
}

// Searches the menu as last read, and the first visible entry with exactly this label wins. True
// means the click was sent, not that the program has acted on it.
bool FakeDesktop::ClickMenu(const QString& label) {
    for (const QJsonValue& value : std::as_const(m_menu)) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("label")).toString() != label ||
            !entry.value(QStringLiteral("visible")).toBool())
            continue;
        QDBusMessage event =
            QDBusMessage::createMethodCall(m_itemService, m_menuPath, menuInterface, QStringLiteral("Event"));
        event << entry.value(QStringLiteral("id")).toInt() << QStringLiteral("clicked")
              << QVariant::fromValue(QDBusVariant(0)) << uint(0);
        bus().asyncCall(event);
        return true;
    }
    return false;
}

void FakeDesktop::Activate() {
    QDBusMessage activate =
        QDBusMessage::createMethodCall(m_itemService, m_itemPath, itemInterface, QStringLiteral("Activate"));
    // The two numbers are the screen position of the click.
    activate << 0 << 0;
    bus().asyncCall(activate);
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    FakeDesktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "the fake desktop could not take its names on the session bus\n");
        return 1;
    }
    std::printf("ready\n");
    // Output to a pipe is buffered, so without the flush "ready" could stay unseen while the event
    // loop runs.
    std::fflush(stdout);
    return application.exec();
}
