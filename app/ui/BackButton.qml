import QtQuick
import Pelmora.Ui

// A 36 × 36 rounded square with a back arrow.
IconButton {
    glyph: Icons.back
    name: qsTr("Back")
}
