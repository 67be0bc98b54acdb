import QtQuick
import QtQuick.Layouts
import Pelmora.Home
import Pelmora.Ui
import Pelmora.Navigation

// The mobile shell: four tabs kept alive together and the bottom navigation.
FocusScope {
    id: shell

    required property HomeScreenState state
    readonly property int tab: state.navigation.tab

    objectName: "mobileShell"

    StackLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: nav.top
        currentIndex: shell.tab

        // A scope of its own, so that the keyboard comes back to the home's main action.
        FocusScope {
            focus: shell.tab === 0

            MobileHome {
                anchors.fill: parent
                state: shell.state
            }
        }

        RouteView {
            objectName: "tabThreat"
            route: Route.ThreatProtection
            focus: shell.tab === 1
            wanted: shell.tab === 1
        }

        RouteView {
            objectName: "tabDarkWeb"
            route: Route.Security
            focus: shell.tab === 2
            wanted: shell.tab === 2
            onScreenStateChanged: shell.state.watchSecurity(screenState)
        }

        RouteView {
            objectName: "tabProfile"
            route: Route.Profile
            focus: shell.tab === 3
            wanted: shell.tab === 3
        }
    }

    BottomNav {
        id: nav
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        current: shell.tab
        items: [
            {glyph: Icons.globe, label: qsTr("Home"), dot: false, dotColor: Theme.statusGood},
            {glyph: Icons.shield, label: qsTr("Threat"), dot: shell.state.look.threatDot, dotColor: Theme.statusGood},
            {glyph: Icons.travelExplore, label: qsTr("Dark Web"), dot: shell.state.look.darkWebDot, dotColor: Theme.statusBad},
            {glyph: Icons.person, label: qsTr("Profile"), dot: false, dotColor: Theme.statusGood}
        ]
        onTapped: index => shell.state.navigation.switchTab(index)
    }
}
