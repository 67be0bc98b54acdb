import QtQuick
import Pelmora.Ui

// A small rounded label on a tint of its own colour ("On", "Off", "Idle", …).
Rectangle {
    id: root

    property string text
    property color tone: Theme.statusGood

    implicitWidth: label.implicitWidth + 2 * 10
    implicitHeight: label.implicitHeight + 2 * Units.spacingXs
    radius: height / 2
    color: Theme.withOpacity(tone, 0.14)
    border.width: Theme.hairlineWidth
    border.color: Theme.withOpacity(tone, 0.4)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: root.text
        color: root.tone
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontCaption
        font.weight: Font.DemiBold
    }
}
