#pragma once
// The screen tour: named steps, each bringing the real app into a state and saving what the window
// shows. A steps_<area>.cpp registers its steps with PELMORA_TOUR_STEP; steps run in the order of
// their number (home 100–199; other areas take their own hundreds), then by name.

#include <QCoroTask>
#include <QFile>
#include <QHostAddress>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace devserver {
class DevServer;
}

namespace tour {

// A state the tour could not reach.
class TourError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Tour {
public:
    static constexpr QSize desktopSize{1180, 760};
    static constexpr QSize phoneSize{430, 900};
    // The smallest the desktop window may be.
    static constexpr QSize minimumSize{980, 640};

    Tour(QQuickWindow* window, devserver::DevServer& server, QString outputDir, QString manifestPath);

    QQuickWindow* window() const { return m_window; }
    const QString& outputDir() const { return m_outputDir; }
    devserver::DevServer& server() { return m_server; }

    // The first item below the window with this objectName; throws TourError when there is none.
    QQuickItem* item(const QString& objectName) const;
    // Scrolls the list that holds the named item so that the item sits HEADROOM below its top (by
    // default one of its own heights, room for a section's heading), or the list's end is reached.
    void scrollIntoView(const QString& objectName, std::optional<qreal> headroom = std::nullopt) const;
    // The home screen the gate shows and its state object; throw when signed out.
    QQuickItem* homeScreen() const;
    QObject* homeState() const;

    QCoro::Task<> resize(QSize size);
    // Lets animations and pending layout finish.
    QCoro::Task<> settle(int ms = 450);
    // Saves the window at the three sizes as <name>-desktop.png, <name>-minimum.png and
    // <name>-phone.png, then returns to the desktop size.
    QCoro::Task<> shot(QString name);
    // Saves the window at its current size as <name>.png. Every picture is audited (audit.h).
    QCoro::Task<> shotAsIs(QString name);
    // The same at once, letting no event run first: for a state that lasts only until the next
    // reply or progress report reaches the app. The window renders what its items show now.
    void shotNow(const QString& name);
    // Polls until the condition holds; throws TourError naming `what` after the timeout. Both are
    // taken by reference: GCC 12 destroys the temporaries of a co_await expression twice, so the
    // caller's own objects are used and nothing is copied into that expression.
    QCoro::Task<> waitFor(const std::function<bool()>& condition, const QString& what, int timeoutMs = 20000);

    // The body the devserver serves as /version.json from now on: {"<platform>": entry}.
    void writeManifest(const QJsonObject& entry);

    const QStringList& written() const { return m_written; }
    // "state: gap" for each gap a screen reader or keyboard user meets in a state the tour saved.
    const QStringList& accessibilityGaps() const { return m_accessibilityGaps; }
    // "<picture>: <fault>" for each fault the audit found, in the order of the pictures.
    const QStringList& faults() const { return m_faults; }
    // Texts whose contrast was measured; each is a line of contrast.tsv in the output folder.
    int textsMeasured() const { return m_textsMeasured; }

    // Gives the field the focus and types the text into it key by key, as a user would.
    void type(QQuickItem* field, const QString& text);
    void press(Qt::Key key);
    // Moves the pointer over the item's centre, or out of the window, with mouse events on the window.
    void hover(QQuickItem* item);
    void unhover();

    // A second account, whose dark web monitor is off and watches nothing.
    QString quietEmail() const;
    QString quietPassword() const;
    // Closes the question on screen (a Dialogs one) as Escape would, and waits until it has gone.
    QCoro::Task<> dismissDialog();

private:
    QQuickWindow* m_window;
    devserver::DevServer& m_server;
    QString m_outputDir;
    QString m_manifestPath;
    QStringList m_written;
    QStringList m_accessibilityGaps;
    QStringList m_faults;
    int m_textsMeasured = 0;
    QFile m_contrastLog;
};

// For the states a screen shows while the backend is slow or away: while it lives (or until end()),
// the devserver leaves every new request unanswered, or refuses every new connection. Open
// connections are closed first, so that no request slips through on one of them; held requests
// are answered when it ends.
class Outage {
public:
    enum Kind { Unanswered, Unreachable };
    Outage(Tour& tour, Kind kind);
    ~Outage();
    Outage(const Outage&) = delete;
    Outage& operator=(const Outage&) = delete;
    // Throws TourError when the devserver cannot take connections again.
    void end();

private:
    Tour& m_tour;
    Kind m_kind;
    QHostAddress m_address;
    quint16 m_port;
    bool m_ended = false;
};

struct Step {
    int order;
    QString name;
    std::function<QCoro::Task<>(Tour&)> run;
};

std::vector<Step>& steps();

struct StepRegistration {
    StepRegistration(int order, const char* name, std::function<QCoro::Task<>(Tour&)> run);
};

} // namespace tour

#define PELMORA_TOUR_CONCAT2(a, b) a##b
#define PELMORA_TOUR_CONCAT(a, b) PELMORA_TOUR_CONCAT2(a, b)
// PELMORA_TOUR_STEP(110, "home.connecting", [](tour::Tour& tour) -> QCoro::Task<> { ... });
#define PELMORA_TOUR_STEP(order, name, ...)                                                                  \
    static const tour::StepRegistration PELMORA_TOUR_CONCAT(tourStep_, __LINE__)(order, name, __VA_ARGS__)
