#pragma once
// Loads the Threat Protection screen with its own state in an offscreen window.
#include "support/qml_fixture.h"
#include "threat/threat_protection_screen_state.h"

#include <QQuickItem>
#include <QVariantMap>

struct ThreatScreenDriver {
    // The state outlives the screen that binds to it.
    QObject holder;
    testing::QmlFixture fixture;
    ThreatProtectionScreenState* state = new ThreatProtectionScreenState();
    QObject* screen = nullptr;

    explicit ThreatScreenDriver(bool embedded = false) {
        state->setParent(&holder);
        screen = fixture.load(QStringLiteral("qrc:/qt/qml/Pelmora/Threat/ThreatProtectionScreen.qml"),
                              {{QStringLiteral("screenState"), QVariant::fromValue(state)},
                               {QStringLiteral("embedded"), embedded}});
    }
    QQuickItem* item(const char* name) const { return fixture.find<QQuickItem>(QLatin1String(name)); }
    QString statusText() const { return item("statusText")->property("text").toString(); }
    QString buttonText() const { return item("mainButton")->property("text").toString(); }
    bool buttonBusy() const { return item("mainButton")->property("busy").toBool(); }
};
