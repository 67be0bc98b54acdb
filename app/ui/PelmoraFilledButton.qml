import QtQuick
import QtQuick.Controls.Basic
import Pelmora

// The app's filled (primary) button.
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
        color: control.enabled ? Theme.onPrimary : Theme.textMuted
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: 48
        radius: Theme.buttonRadius
        color: !control.enabled ? Theme.raised
             : control.down ? Qt.darker(Theme.primary, 1.15)
             : control.hovered ? Qt.lighter(Theme.primary, 1.1) : Theme.primary
        border.width: control.visualFocus ? 2 : 0
        border.color: Theme.textPrimary
    }
}
