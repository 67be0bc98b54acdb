pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Pelmora.Home
import Pelmora.Ui
import Pelmora.Navigation
import Pelmora.Settings

// The desktop layout: the update banner while one is offered, then the side rail and the area of
// the current destination. Every destination is made once and kept while hidden.
PelmoraBackground {
    id: desktop

    required property HomeScreenState state
    property real pulse: 0
    property real connectProgress: 0
    readonly property int dest: state.navigation.dest

    objectName: "desktopHome"

    UpdateBanner {
        id: banner
        objectName: "updateBanner"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        visible: desktop.state.updateNotice.showsBanner
        height: visible ? implicitHeight : 0
        status: desktop.state.updateNotice.status
        onDismissed: desktop.state.updateNotice.dismiss()
    }

    SideRail {
        id: rail
        anchors.left: parent.left
        anchors.top: banner.bottom
        anchors.bottom: parent.bottom
        navigation: desktop.state.navigation
        onSettingsRequested: desktop.state.openSettings()
    }

    StackLayout {
        anchors.left: rail.right
        anchors.right: parent.right
        anchors.top: banner.bottom
        anchors.bottom: parent.bottom
        currentIndex: desktop.dest

        MainPane {
            state: desktop.state
            pulse: desktop.pulse
            connectProgress: desktop.connectProgress
            focus: desktop.dest === HomeNavigation.PelmoraRailDest.vpn
        }

        RouteView {
            objectName: "destThreat"
            route: Route.ThreatProtection
            focus: desktop.dest === HomeNavigation.PelmoraRailDest.threat
            wanted: desktop.dest === HomeNavigation.PelmoraRailDest.threat
        }

        RouteView {
            objectName: "destDarkWeb"
            route: Route.Security
            focus: desktop.dest === HomeNavigation.PelmoraRailDest.darkWeb
            wanted: desktop.dest === HomeNavigation.PelmoraRailDest.darkWeb
            onScreenStateChanged: desktop.state.watchSecurity(screenState)
        }

        RouteView {
            objectName: "destSecurity"
            route: Route.DeviceScan
            focus: desktop.dest === HomeNavigation.PelmoraRailDest.security
            wanted: desktop.dest === HomeNavigation.PelmoraRailDest.security
        }

        RouteView {
            objectName: "destApps"
            route: Route.Products
            // The products pane shows and reloads the home's Threat Protection setting.
            args: ({threatBlocking: desktop.state.threatBlocking})
            focus: desktop.dest === HomeNavigation.PelmoraRailDest.apps
            wanted: desktop.dest === HomeNavigation.PelmoraRailDest.apps
        }
    }
}
