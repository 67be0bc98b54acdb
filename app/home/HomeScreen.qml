import QtQuick
import Pelmora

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

    SequentialAnimation on pulse {
        running: home.visible && !home.gated
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: HomeMetrics.pulseMs; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: HomeMetrics.pulseMs; easing.type: Easing.InOutSine }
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
        sourceComponent: DesktopHome {
            state: home.screenState
            pulse: home.pulse
            connectProgress: home.connectProgress
        }
    }

    Loader {
        id: mobileLoader
        objectName: "mobileLoader"
        anchors.fill: parent
        active: home.mobileMade
        visible: !home.gated && !home.desktopWidth
        focus: visible
        sourceComponent: MobileShell {
            state: home.screenState
            pulse: home.pulse
        }
    }

    Loader {
        objectName: "gateLoader"
        anchors.fill: parent
        active: home.gated
        focus: active
        sourceComponent: UpdateGate {
            status: home.screenState.updateNotice.status
        }
    }
}
