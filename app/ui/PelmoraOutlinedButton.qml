import QtQuick
import QtQuick.Controls.Basic
import Pelmora

// The app's outlined (secondary) button.
Button {
    id: control

    font.family: Theme.fontFamily
    font.pixelSize: Theme.buttonLabelPixelSize
    font.weight: Font.DemiBold
    font.letterSpacing: Theme.buttonLabelLetterSpacing
    verticalPadding: 14
    horizontalPadding: 22

    contentItem: Text {
        text: control.text
        font: control.font
        color: control.enabled ? Theme.primary : Theme.textMuted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 48
        radius: Theme.buttonRadius
        color: control.down || control.hovered ? Theme.faintFill : "transparent"
        border.width: control.visualFocus ? 2 : 1
        border.color: control.visualFocus ? Theme.primary : Theme.outline
    }
}
