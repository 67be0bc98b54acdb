/*
 * Drives the app's window from inside its process: steps find items, change the size, send input
 * and save pictures through one Tour. Every picture goes through shotNow, which also checks the
 * window for accessibility gaps and text contrast and collects what it finds without stopping. A
 * missing item, a wait that times out or a file that cannot be written throws TourError instead.
 * Outage disturbs the development server for as long as it lives. Steps add themselves to one
 * shared list through StepRegistration.
 */
#include "tour.h"

#include "audit.h"
#include "support/accessibility_walk.h"

#include "dev_server.h"
#include "http_connection.h"
#include "navigation/navigator.h"
#include "ui/dialogs.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSaveFile>
#include <QTcpServer>
#include <chrono>
#include <cstdio>

namespace tour {

namespace {

// Found by type among the direct children, so it relies on the server keeping its listener as its
// own child object.
QTcpServer* listenerOf(devserver::DevServer& server) {
    auto* listener = server.findChild<QTcpServer*>(QString(), Qt::FindDirectChildrenOnly);
    if (!listener) throw TourError("the devserver has no listener");
    return listener;
}

// By the item tree: a view's delegates are not the QObject children of the window.
QQuickItem* itemBelow(QQuickItem* parent, const QString& objectName) {
    // Depth first: each child is tested and then searched before its next sibling. With a repeated
    // name the first one met wins, and null means none was found.
    for (QQuickItem* child : parent->childItems()) {
        if (child->objectName() == objectName) return child;
        if (QQuickItem* found = itemBelow(child, objectName)) return found;
    }
    return nullptr;
}

} // namespace

// The log's path is built from m_outputDir, so the class must declare that member before
// m_contrastLog. The folder must already exist, as opening a file does not create it.
Tour::Tour(QQuickWindow* window, devserver::DevServer& server, QString outputDir, QString manifestPath)
    : m_window(window)
    , m_server(server)
    , m_outputDir(std::move(outputDir))
    , m_manifestPath(std::move(manifestPath))
    , m_contrastLog(QDir(m_outputDir).filePath(QStringLiteral("contrast.tsv"))) {
    if (!m_contrastLog.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw TourError("cannot write " + m_contrastLog.fileName().toStdString());
    // The seven columns must keep the order of the fields that shotNow writes.
    m_contrastLog.write("picture\tplace\ttext\tdrawn\tbackground\tratio\tneeded\n");
}

// Searches the window's QObject children first and then the item tree, where a view's delegates
// are. It throws instead of returning null, so callers need no check.
QQuickItem* Tour::item(const QString& objectName) const {
    auto* found = m_window->findChild<QQuickItem*>(objectName);
    if (!found) found = itemBelow(m_window->contentItem(), objectName);
    if (!found) throw TourError("no item named " + objectName.toStdString());
    return found;
}

void Tour::scrollIntoView(const QString& objectName, std::optional<qreal> headroom) const {
    QQuickItem* found = item(objectName);
    QQuickItem* list = found->parentItem();
    while (list && !list->inherits("QQuickFlickable"))
        list = list->parentItem();
    if (!list) throw TourError("the page that holds " + objectName.toStdString() + " does not scroll");
    auto* content = list->property("contentItem").value<QQuickItem*>();
    // Without a given headroom the item's own height is left free above it. An item 60 high at 500
    // gives 440, and with a headroom of 40 it gives 460.
    const qreal top = found->mapToItem(content, QPointF(0, 0)).y() - headroom.value_or(found->height());
    const qreal end = list->property("contentHeight").toReal() - list->height();
    // Content of 400 in a view of 600 makes end -200. qBound needs an upper limit not below the
    // lower one, so it is raised to 0.
    list->setProperty("contentY", qBound(0.0, top, qMax(0.0, end)));
}

// Asked of the gate on each call and not kept, since signing out takes the home away and signing
// in brings it back.
QQuickItem* Tour::homeScreen() const {
    auto* gate = item(QStringLiteral("authGate"));
    auto* screen = gate->property("homeScreen").value<QQuickItem*>();
    if (!screen) throw TourError("the home screen is not shown");
    return screen;
}

QObject* Tour::homeState() const {
    auto* state = homeScreen()->property("screenState").value<QObject*>();
    if (!state) throw TourError("the home screen has no state");
    return state;
}

QCoro::Task<> Tour::resize(QSize size) {
    m_window->resize(size);
    co_await settle();
}

QCoro::Task<> Tour::settle(int ms) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(ms));
}

// Takes the name by value because the coroutine suspends before using it. The picture keeps the
// window's present size and scroll position.
QCoro::Task<> Tour::shotAsIs(QString name) {
    co_await settle(150);
    shotNow(name);
}

// Not a coroutine: the picture and the checks are made in one go, with no suspension in which the
// tour could change the window between them.
void Tour::shotNow(const QString& name) {
    const QImage image = m_window->grabWindow();
    if (image.isNull()) throw TourError("the window gave no image for " + name.toStdString());
    const QString path = QDir(m_outputDir).filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) throw TourError("cannot write " + path.toStdString());
    m_written << path;
    for (const QString& gap : testing::accessibilityGaps(m_window))
        m_accessibilityGaps << name + QStringLiteral(": ") + gap;
    const Audit audit = auditWindow(m_window, image);
    for (const QString& fault : audit.faults)
        m_faults << name + QStringLiteral(": ") + fault;
    for (const Measurement& text : audit.measured) {
        // A line break or tab inside a text would split its row, so white space is reduced to
        // single spaces. A ratio of 4.537 is written as 4.54, a needed 4.5 as 4.5.
        const QStringList fields{name,
                                 text.place,
                                 text.text.simplified().replace(QLatin1Char('\t'), QLatin1Char(' ')),
                                 text.drawn.name(),
                                 text.background.name(),
                                 QString::number(text.ratio, 'f', 2),
                                 QString::number(text.needed, 'f', 1)};
        m_contrastLog.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
    }
    // Flushed after each picture, so the rows so far are in the file even if a later step ends the
    // run.
    m_contrastLog.flush();
    m_textsMeasured += int(audit.measured.size());
}

// Saves three pictures under one name and leaves the window at the desktop size. It suits the page
// as it stands; for a scrolled row, callers resize and scroll themselves and use shotAsIs.
QCoro::Task<> Tour::shot(QString name) {
    co_await resize(desktopSize);
    co_await shotAsIs(name + QStringLiteral("-desktop"));
    co_await resize(minimumSize);
    co_await shotAsIs(name + QStringLiteral("-minimum"));
    co_await resize(phoneSize);
    co_await shotAsIs(name + QStringLiteral("-phone"));
    co_await resize(desktopSize);
}

// Tests the condition before the clock, so one that already holds returns without suspending and
// one that comes true late still counts. Both references must outlive the wait, which they do when
// the call is awaited in the same expression.
QCoro::Task<> Tour::waitFor(const std::function<bool()>& condition, const QString& what, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            throw TourError("timed out after " + std::to_string(timeoutMs) + " ms waiting for " +
                            what.toStdString());
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
    }
}

void Tour::writeManifest(const QJsonObject& entry) {
#ifdef Q_OS_MACOS
    const QString platform = QStringLiteral("macos");
#else
    const QString platform = QStringLiteral("linux");
#endif
    // QSaveFile writes to a temporary file and puts it in place on commit, so a reader never meets
    // half a manifest. If the commit fails, the old one stays.
    QSaveFile file(m_manifestPath);
    if (!file.open(QIODevice::WriteOnly)) throw TourError("cannot write " + m_manifestPath.toStdString());
    file.write(QJsonDocument(QJsonObject{{platform, entry}}).toJson());
    if (!file.commit()) throw TourError("cannot write " + m_manifestPath.toStdString());
}

// Key events sent to the window go on to the item with active focus, so the focus is checked
// before anything is typed. The characters travel as the events' text, with 0 as the key code.
void Tour::type(QQuickItem* field, const QString& text) {
    m_window->requestActivate();
    field->forceActiveFocus();
    if (!field->hasActiveFocus())
        throw TourError("the field " + field->objectName().toStdString() + " took no focus");
    for (const QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(m_window, &down);
        QCoreApplication::sendEvent(m_window, &up);
    }
}

// Carries a key code and no text, for keys that act rather than write. It goes to whichever item
// has the focus.
void Tour::press(Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &down);
    QCoreApplication::sendEvent(m_window, &up);
}

// Sends an enter and a move event at the item's centre straight to the window. The real pointer
// stays where it is.
void Tour::hover(QQuickItem* item) {
    const QPointF local = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    const QPointF global = m_window->mapToGlobal(local);
    QEnterEvent enter(local, local, global);
    QCoreApplication::sendEvent(m_window, &enter);
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &move);
}

// Moves to a point just outside the window first, which takes the pointer off the items, and then
// reports that it has left.
void Tour::unhover() {
    const QPointF outside(-1, -1);
    QMouseEvent move(QEvent::MouseMove, outside, outside, m_window->mapToGlobal(outside), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_window, &move);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_window, &leave);
}

QString Tour::quietEmail() const {
    const QStringList& quiet = m_server.config().monitorOff;
    if (quiet.isEmpty()) throw TourError("the devserver has no account with its monitor off");
    return quiet.first();
}

// Looks up the password by the address from quietEmail, so the two always belong to the same
// account.
QString Tour::quietPassword() const {
    const QString email = quietEmail();
    for (const auto& [user, password] : m_server.config().users)
        if (user == email) return password;
    throw TourError("the devserver has no password for " + email.toStdString());
}

// Closes the dialog without pressing either button. It waits for both the dialog service and the
// visible item, so a dialog still fading out is not taken for closed.
QCoro::Task<> Tour::dismissDialog() {
    auto* dialog = m_window->findChild<QObject*>(QStringLiteral("confirmDialog"));
    if (!dialog) throw TourError("no dialog host in the window");
    QMetaObject::invokeMethod(dialog, "close");
    co_await waitFor(
        [dialog] { return !Dialogs::instance().isOpen() && !dialog->property("visible").toBool(); },
        QStringLiteral("the dialog to close"));
}

// Unanswered leaves the port open but accepts nothing, so new connections wait; otherwise the
// listener closes and they are refused.
Outage::Outage(Tour& tour, Kind kind)
    : m_tour(tour)
    , m_kind(kind) {
    QTcpServer* listener = listenerOf(tour.server());
    // Read before the listener is touched, because a closed QTcpServer no longer knows its address
    // and port.
    m_address = listener->serverAddress();
    m_port = listener->serverPort();
    if (kind == Unanswered)
        listener->pauseAccepting();
    else
        listener->close();
    // Connections already accepted would go on being served, so they are dropped as well.
    qDeleteAll(tour.server().findChildren<devserver::HttpConnection*>(Qt::FindDirectChildrenOnly));
}

// May be called early; the destructor's call then does nothing. The flag is set before the work,
// so a failed restart is reported once and not tried again.
void Outage::end() {
    if (m_ended) return;
    m_ended = true;
    QTcpServer* listener = listenerOf(m_tour.server());
    if (m_kind == Unanswered) {
        listener->resumeAccepting();
        return;
    }
    // The same port again: the app keeps the address it was started with.
    if (!listener->listen(m_address, m_port))
        throw TourError("the devserver cannot listen on port " + std::to_string(m_port) +
                        " again: " + listener->errorString().toStdString());
}

Outage::~Outage() {
    // An exception leaving a destructor would end the program, so the failure is only printed.
    try {
        end();
    } catch (const TourError& failure) {
        std::fprintf(stderr, "tour: %s\n", failure.what()); // later steps fail on their own
    }
}

// A static inside a function is built on first use, so the list exists for the first registration,
// whatever order the source files are initialised in.
std::vector<Step>& steps() {
    static std::vector<Step> list;
    return list;
}

// Appends in the order of registration. The number is only stored with the step; nothing is sorted
// here.
StepRegistration::StepRegistration(int order, const char* name, std::function<QCoro::Task<>(Tour&)> run) {
    steps().push_back({order, QString::fromUtf8(name), std::move(run)});
}

} // namespace tour
