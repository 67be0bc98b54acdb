import QtQuick
import Pelmora.Ui

// A quiet panel with a spinner and a short text, shown while a request runs.
Rectangle {
    id: root

    required property string text

    objectName: "busyHint"
    implicitHeight: 44
    radius: Units.radiusField
    color: Theme.raised
    border.width: Theme.hairlineWidth
    border.color: Theme.hairline
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        anchors.centerIn: parent
        spacing: 10

        Spinner {
            anchors.verticalCenter: parent.verticalCenter
            size: Units.fontSubhead
            running: true
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSmall
        }
    }
}
