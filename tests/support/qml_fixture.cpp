/*
 * Creates a QML object from a type name, a file or inline source and shows it in a window for a
 * test. load and loadInline differ only in how they fill the component; both hand the result to
 * place, which replaces the previous object and picks the window: the root itself if it is one,
 * otherwise a window the fixture keeps for items. resize and waitForFrame then act on that window
 * and return false while there is none.
 */
#include "support/qml_fixture.h"

#include "qml_modules.h"
#include "ui/theme.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QtTest>

namespace testing {

void prepareQmlEnvironment() {
    // A test that has set its own organization name keeps it.
    if (QCoreApplication::organizationName().isEmpty()) {
        QCoreApplication::setOrganizationName(QStringLiteral("Brantlow"));
        QCoreApplication::setApplicationName(QStringLiteral("Pelmora VPN"));
        QCoreApplication::setOrganizationDomain(QStringLiteral("com.brantlow.dovuvevude"));
    }
    // Runs once per process, however many fixtures are made. The style must be chosen before any
    // Controls type is loaded.
    static const bool styled = [] {
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        applyPelmoraTheme();
        return true;
    }();
    Q_UNUSED(styled);
}

QmlFixture::QmlFixture()
    : m_engine(std::make_unique<QQmlApplicationEngine>()) {
    prepareQmlEnvironment();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

QmlFixture::~QmlFixture() {
    // The object goes before the window that may be showing it.
    delete m_object;
    m_ownWindow.reset();
}

QQuickItem* QmlFixture::rootItem() const {
    return qobject_cast<QQuickItem*>(m_object);
}

QObject* QmlFixture::load(const QString& typeNameOrUrl, const QVariantMap& properties) {
    QQmlComponent component(m_engine.get());
    // A slash or a .qml ending means a file or qrc URL; a bare name such as Foo becomes the module
    // imports followed by "Foo {}".
    if (typeNameOrUrl.contains(QLatin1Char('/')) || typeNameOrUrl.endsWith(QLatin1String(".qml")))
        component.loadUrl(typeNameOrUrl.startsWith(QLatin1String("qrc:"))
                              ? QUrl(typeNameOrUrl)
                              : QUrl::fromLocalFile(typeNameOrUrl));
    else
        component.setData(qmlModuleImports + typeNameOrUrl.toUtf8() + " {}\n",
                          QUrl(QStringLiteral("qrc:/fixture_root.qml")));
    QObject* object = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    if (!object) {
        qWarning().noquote() << "QmlFixture: cannot create" << typeNameOrUrl << component.errorString();
        return nullptr;
    }
    return place(object);
}

QObject* QmlFixture::loadInline(const QByteArray& qml, const QVariantMap& properties) {
    QQmlComponent component(m_engine.get());
    component.setData(QByteArray("import QtQuick\nimport QtQuick.Controls\n") + qmlModuleImports + qml,
                      QUrl(QStringLiteral("qrc:/inline_test.qml")));
    QObject* object = component.isReady() ? component.createWithInitialProperties(properties) : nullptr;
    if (!object) {
        qWarning().noquote() << "QmlFixture: cannot create inline QML" << component.errorString();
        return nullptr;
    }
    return place(object);
}

QObject* QmlFixture::place(QObject* object) {
    // Reached only once the new object exists, so a failed load leaves the previous one in place.
    delete m_object;
    m_object = object;
    if (auto* window = qobject_cast<QQuickWindow*>(object)) {
        m_window = window;
    } else if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (!m_ownWindow) {
            m_ownWindow = std::make_unique<QQuickWindow>();
            m_ownWindow->setColor(QColor::fromRgba(Palette::pageBackground));
        }
        m_window = m_ownWindow.get();
        // This sets the visual parent only; the fixture still deletes the item itself.
        item->setParentItem(m_window->contentItem());
        item->setSize(QSizeF(windowWidth, windowHeight));
    } else {
        return object;
    }
    applyPelmoraTheme(m_window);
    m_window->resize(windowWidth, windowHeight);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window, windowWaitMs))
        qWarning("QmlFixture: the window was not exposed");
    return object;
}

bool QmlFixture::resize(const QSize& size) {
    if (!m_window) return false;
    // An item in the fixture's own window does not follow the window's size, so it is resized by
    // hand.
    if (auto* item = rootItem(); item && item->window() == m_ownWindow.get()) item->setSize(size);
    m_window->resize(size);
    return QTest::qWaitFor([this, size] { return m_window->size() == size; }, 2000);
}

bool QmlFixture::waitForFrame(int timeoutMs) {
    if (!m_window) return false;
    bool swapped = false;
    // Connected before update asks for a frame, so that the swap cannot be missed.
    const auto connection =
        QObject::connect(m_window, &QQuickWindow::frameSwapped, m_window, [&swapped] { swapped = true; });
    m_window->update();
    const bool ok = QTest::qWaitFor([&swapped] { return swapped; }, timeoutMs);
    // The lambda refers to the local swapped, so it must not outlive this call, even after a
    // timeout.
    QObject::disconnect(connection);
    return ok;
}

} // namespace testing
