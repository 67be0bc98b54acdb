#pragma once
// Loads QML of the Pelmora module into an offscreen window of the app's size (1180 × 760),
// with the app theme and the Basic controls style, for screen tests.

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <memory>

namespace testing {

// How long a test waits for a window to be mapped, shown and focused: a loaded machine can take
// many seconds for the first one, and a quick one returns at once.
inline constexpr int windowWaitMs = 30000;

inline constexpr int windowWidth = 1180;
inline constexpr int windowHeight = 760;

// Sets the identity names and controls style the app uses; call once before creating engines
// (QmlFixture's constructor does it).
void prepareQmlEnvironment();

class QmlFixture {
public:
    QmlFixture();
    ~QmlFixture();

    QQmlApplicationEngine& engine() { return *m_engine; }

    // Creates the module's type (e.g. "PelmoraGlass") or a qrc URL/file path, with initial
    // properties. An Item is shown in a 1180 × 760 window; a Window is resized to it and shown.
    // Returns the created object, nullptr on a load error (the errors are printed).
    QObject* load(const QString& typeNameOrUrl, const QVariantMap& properties = {});

    // Loads inline QML text (imports QtQuick, QtQuick.Controls and Pelmora are added).
    QObject* loadInline(const QByteArray& qml, const QVariantMap& properties = {});

    QQuickWindow* window() const { return m_window; }
    QQuickItem* rootItem() const;

    // Finds a child object by objectName anywhere below the loaded object.
    template <typename T = QObject> T* find(const QString& objectName) const {
        return m_object ? m_object->findChild<T*>(objectName) : nullptr;
    }

    // Gives the window (and an Item root) another size; true once the window has it.
    bool resize(const QSize& size);

    // Waits until the window has rendered a frame after all pending changes.
    bool waitForFrame(int timeoutMs = 5000);

private:
    QObject* place(QObject* object);

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_ownWindow;
    QQuickWindow* m_window = nullptr;
    QObject* m_object = nullptr;
};

} // namespace testing
