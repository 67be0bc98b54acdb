import QtQuick
import Pelmora.Ui

// A bold title over a section of the home page.
Text {
    color: Theme.textPrimary
    font.family: Theme.fontFamily
    font.pixelSize: Units.fontCallout
    font.weight: Font.Bold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
