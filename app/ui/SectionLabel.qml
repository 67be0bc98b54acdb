import QtQuick
import Pelmora.Ui

// The small bold muted heading over a block or a list, in wide letter spacing.
Text {
    color: Theme.textMuted
    font.family: Theme.fontFamily
    font.pixelSize: Units.fontFootnote
    font.weight: Font.Bold
    font.letterSpacing: 1.2
    font.capitalization: Font.AllUppercase
    leftPadding: Units.spacingXs
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
