import QtQuick
import Pelmora.Ui

// Draws the window's current snack bar at the bottom centre; placed once in the app root.
Item {
    id: host

    objectName: "snackBarHost"
    anchors.fill: parent
    z: 1000

    Rectangle {
        id: bar
        objectName: "snackBar"
        readonly property bool showing: SnackBar.showing
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: showing ? Units.spacingXxl : -height
        width: Math.min(560, host.width - 2 * Units.spacingL)
        height: message.implicitHeight + 2 * 14
        radius: Units.radiusMedium
        color: SnackBar.look === SnackBar.Error ? Theme.errorSnackBar : Theme.raised
        border.width: Theme.hairlineWidth
        border.color: SnackBar.look === SnackBar.Error ? Theme.withOpacity(Theme.statusBad, 0.35) : Theme.hairline
        opacity: showing ? 1 : 0
        visible: opacity > 0

        Behavior on anchors.bottomMargin {
            NumberAnimation {
                duration: Theme.themeAnimationMs
                easing: Theme.easing
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: Theme.themeAnimationMs
            }
        }

        Text {
            id: message
            anchors.fill: parent
            anchors.margins: 14
            anchors.leftMargin: Units.spacingL
            anchors.rightMargin: Units.spacingL
            text: SnackBar.text
            color: Theme.textPrimary
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontBody
        }

        TapHandler {
            onTapped: SnackBar.dismiss()
        }

        // A notification: a reader says it when it starts showing. Each message shows anew, so
        // that one following another at once is said too.
        Item {
            id: announcement
            objectName: "snackBarAnnouncement"
            property bool fresh: true
            anchors.fill: parent
            visible: fresh
            Accessible.role: Accessible.Notification
            Accessible.name: SnackBar.text

            Connections {
                target: SnackBar
                function onShown() {
                    announcement.fresh = false
                    announcement.fresh = true
                }
            }
        }
    }
}
