import QtQuick
import QtQuick.Controls.Basic
import Pelmora

// Shown while a request runs.
Rectangle {
    objectName: "busyHint"
    implicitHeight: 44
    radius: 14
    color: Theme.raised
    border.width: Theme.hairlineWidth
    border.color: Theme.hairline

    Row {
        anchors.centerIn: parent
        spacing: 10

        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            padding: 0
            running: true
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "One moment…"
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
