import QtQuick
import Pelmora.Home
import Pelmora.Ui
import Pelmora.Platform

// The desktop's VPN destination: the top bar, the server column (hero and locations) and the
// feature column (Threat Protection and Dark Web cards).
FocusScope {
    id: pane

    required property HomeScreenState state
    property real pulse: 0
    property real connectProgress: 0

    objectName: "mainPane"

    Item {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Units.spacingXxl
        height: Units.topBarHeight

        StatusPill {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            look: pane.state.look
            pulse: pane.pulse
        }

        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: Units.spacingS

            IconButton {
                objectName: "notificationsButton"
                glyph: Icons.notificationsNone
                name: qsTr("Notifications")
                side: 40
                round: true
                onClicked: Feedback.selectionClick()
            }

            IconButton {
                objectName: "profileButton"
                glyph: Icons.personOutline
                name: qsTr("Profile")
                side: 40
                round: true
                onClicked: pane.state.openProfile()
            }
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: parent.bottom
        anchors.leftMargin: Units.spacingXxl
        anchors.rightMargin: Units.spacingXxl
        anchors.bottomMargin: Units.spacingXxl
        anchors.topMargin: Units.spacingS

        Item {
            id: serverColumn
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: HomeMetrics.serverColumnWidth

            HeroCard {
                id: hero
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                state: pane.state
                connectProgress: pane.connectProgress
            }

            ServerList {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: hero.bottom
                anchors.topMargin: Units.spacingL
                anchors.bottom: parent.bottom
                state: pane.state
            }
        }

        FeatureCards {
            anchors.left: serverColumn.right
            anchors.leftMargin: Units.spacingXxl
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            state: pane.state
        }
    }
}
