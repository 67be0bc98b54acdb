import QtQuick
import Pelmora.Ui

// One glyph of the icon font (Icons.shield, …). Decorative: screen readers read the control it
// belongs to, not the glyph.
Text {
    property string glyph
    property real size: Units.iconMedium
    property color tone: Theme.textPrimary

    text: glyph
    color: tone
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}
