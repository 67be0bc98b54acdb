import QtQuick
import Pelmora.Home
import Pelmora.Ui

// The signed-in window. A mandatory update shows only the gate; otherwise a width of 920 or more
// gives the desktop layout and anything narrower the mobile shell. A layout is made when first
// needed and then kept, so its hidden sections keep their state across width changes.
FocusScope {
    id: home

    required property HomeScreenState screenState
    readonly property bool gated: screenState.updateNotice.showsGate
    readonly property bool desktopWidth: Units.isDesktopWidth(width)
    property bool desktopMade: false
    property bool mobileMade: false

    // The idle pulse (forward and back for ever) and the connected look (0 → 1 on connect).
    property real pulse: 0
    property real connectProgress: screenState.connection.isConnected ? 1 : 0

    objectName: "homeScreen"

    Behavior on connectProgress {
        NumberAnimation { duration: HomeMetrics.connectMs; easing: Theme.easing }
    }

    // The pulse is slow, so it is stepped ten times a second rather than on every frame: an idle
    // connected window then draws a few small changes a second instead of sixty frames.
    property int pulsePhaseMs: 0
    Timer {
        interval: HomeMetrics.pulseStepMs
        repeat: true
        running: home.visible && !home.gated
        onTriggered: {
            home.pulsePhaseMs = (home.pulsePhaseMs + interval) % (2 * HomeMetrics.pulseMs)
            const t = home.pulsePhaseMs < HomeMetrics.pulseMs ? home.pulsePhaseMs / HomeMetrics.pulseMs
                                                                : 2 - home.pulsePhaseMs / HomeMetrics.pulseMs
            home.pulse = 0.5 - 0.5 * Math.cos(Math.PI * t)
        }
    }

    onDesktopWidthChanged: made()
    Component.onCompleted: made()

    function made() {
        if (home.desktopWidth)
            home.desktopMade = true
        else
            home.mobileMade = true
    }

    Loader {
        id: desktopLoader
        objectName: "desktopLoader"
        anchors.fill: parent
        active: home.desktopMade
        visible: !home.gated && home.desktopWidth
        focus: visible
        Component.onCompleted: setSource(Qt.resolvedUrl("DesktopHome.qml"), {state: home.screenState})
    }

    Binding {
        target: desktopLoader.item
        property: "pulse"
        value: home.pulse
        when: desktopLoader.item !== null
    }

    Binding {
        target: desktopLoader.item
        property: "connectProgress"
        value: home.connectProgress
        when: desktopLoader.item !== null
    }

    Loader {
        id: mobileLoader
        objectName: "mobileLoader"
        anchors.fill: parent
        active: home.mobileMade
        visible: !home.gated && !home.desktopWidth
        focus: visible
        // The shell is a focus scope of its own: the keyboard goes in to its tab's main action.
        Component.onCompleted: setSource(Qt.resolvedUrl("MobileShell.qml"), {state: home.screenState, focus: true})
    }

    Loader {
        objectName: "gateLoader"
        anchors.fill: parent
        active: home.gated
        focus: active
        Component.onCompleted: setSource(Qt.resolvedUrl("../Settings/UpdateGate.qml"),
                                         {status: Qt.binding(() => home.screenState.updateNotice.status)})
    }
}
