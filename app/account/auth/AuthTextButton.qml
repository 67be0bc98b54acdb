import QtQuick
import QtQuick.Controls.Basic
import Pelmora

// A borderless button: accent text for the step's second action, grey when `quiet`.
Button {
    id: control

    property bool quiet: false

    flat: true
    font.family: Theme.fontFamily
    font.pixelSize: quiet ? 14 : 15
    font.weight: quiet ? Font.Medium : Font.DemiBold
    verticalPadding: 10
    horizontalPadding: 14
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Text {
        text: control.text
        font: control.font
        color: !control.enabled ? Theme.textMuted
             : control.quiet ? (control.hovered ? Theme.textPrimary : Theme.textSecondary)
             : (control.hovered ? Theme.brightBlue : Theme.secondaryBlue)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    background: Rectangle {
        implicitHeight: 40
        radius: 12
        color: control.down ? Theme.faintFill : "transparent"
        border.width: control.visualFocus ? 1.5 : 0
        border.color: Theme.primary
    }
}
