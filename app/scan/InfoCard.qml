import QtQuick
import Pelmora.Ui

// The intro card of the scanning screens: an icon beside a paragraph.
PelmoraGlass {
    id: root

    property string glyph: Icons.shield
    property color tone: Theme.secondaryBlue
    property string text

    padding: Units.spacingL
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Row {
        width: root.width - 2 * root.padding
        spacing: Units.spacingM

        Icon {
            id: icon
            glyph: root.glyph
            size: Units.iconLarge
            tone: root.tone
        }

        Text {
            width: parent.width - icon.width - parent.spacing
            text: root.text
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
            lineHeight: 1.25
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSmall
        }
    }
}
