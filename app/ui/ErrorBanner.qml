import QtQuick
import Pelmora.Ui

// A rounded dark red panel with an error icon and the message in red.
Rectangle {
    id: root

    property string message

    implicitHeight: row.implicitHeight + 2 * Units.spacingM
    radius: Units.radiusField
    color: Theme.errorSnackBar
    border.width: 1
    border.color: Theme.withOpacity(Theme.statusBad, 0.28)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    Row {
        id: row
        anchors.fill: parent
        anchors.margins: Units.spacingM
        spacing: 10

        Icon {
            id: mark
            glyph: Icons.error
            size: Units.fontSubhead
            tone: Theme.statusBad
        }

        Text {
            width: row.width - mark.width - row.spacing
            text: root.message
            color: Theme.statusBad
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSmall
            lineHeight: 1.2
        }
    }
}
