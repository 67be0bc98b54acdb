import QtQuick
import Pelmora

// A rounded dark red panel with an error icon and the message in red.
Rectangle {
    id: root

    property string message

    implicitHeight: row.implicitHeight + 24
    radius: 14
    color: Theme.errorSnackBar
    border.width: 1
    border.color: Theme.withOpacity(Theme.statusBad, 0.28)

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        Text {
            text: "\ue001"
            color: Theme.statusBad
            font.family: Theme.iconFontFamily
            font.pixelSize: 18
        }

        Text {
            width: row.width - 28
            text: root.message
            color: Theme.statusBad
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            lineHeight: 1.2
        }
    }
}
