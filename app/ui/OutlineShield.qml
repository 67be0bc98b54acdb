import QtQuick
import QtQuick.Shapes
import Pelmora.Ui

// A shield drawn as an outline (the icon font has only the filled one), in an icon's square.
// Decorative, like Icon.
Item {
    id: root

    property real size: Units.iconMedium
    property color tone: Theme.textPrimary

    implicitWidth: size
    implicitHeight: size
    Accessible.ignored: true

    Shape {
        objectName: "outlineShield"
        // The glyph grid is 24 units; the path is laid out on it.
        scale: root.size / 24
        transformOrigin: Item.TopLeft
        width: 24
        height: 24

        ShapePath {
            fillColor: root.tone
            strokeWidth: -1
            fillRule: ShapePath.OddEvenFill
            PathSvg {
                path: "M12 2 4 5v6.09c0 5.05 3.41 9.76 8 10.91 4.59-1.15 8-5.86 8-10.91V5l-8-3zm6 9.09c0 4-2.55 7.7-6 8.83-3.45-1.13-6-4.82-6-8.83v-4.7l6-2.25 6 2.25v4.7z"
            }
        }
    }
}
