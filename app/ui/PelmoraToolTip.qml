import QtQuick
import QtQuick.Controls
import Pelmora.Ui

// A dark tooltip in the window's own look; the default style's is a light box.
ToolTip {
    id: tip
    padding: Units.spacingS
    leftPadding: Units.spacingM
    rightPadding: Units.spacingM
    font.family: Theme.fontFamily
    font.pixelSize: Units.fontFootnote

    contentItem: Text {
        text: tip.text
        font: tip.font
        color: Theme.textPrimary
    }
    background: Rectangle {
        radius: Units.radiusSmall
        color: Theme.raised
        border.width: Theme.hairlineWidth
        border.color: Theme.hairline
    }
}
