import QtQuick
import Pelmora.Ui

// A text link with an icon beside it ("Scan a specific folder instead", "Grant").
PelmoraButton {
    id: root

    property string glyph
    property bool glyphAfter: false

    look: PelmoraButton.Text
    horizontalPadding: Units.spacingS

    contentItem: Row {
        spacing: Units.spacingXs
        layoutDirection: root.glyphAfter ? Qt.RightToLeft : Qt.LeftToRight

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: root.glyph
            size: Units.iconSmall
            tone: root.labelColor
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font: root.font
            color: root.labelColor
        }
    }
}
