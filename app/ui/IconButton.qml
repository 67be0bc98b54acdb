import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// A square (or, when `round`, circular) button that shows only an icon; `name` is what screen
// readers and the tooltip say.
Button {
    id: control

    property string glyph
    property string name
    property real side: 36
    property bool round: false
    property color tone: hovered ? Theme.textPrimary : Theme.textSecondary

    implicitWidth: side
    implicitHeight: side
    padding: 0
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    contentItem: Icon {
        glyph: control.glyph
        size: Units.iconMedium
        tone: control.tone
    }

    background: Rectangle {
        objectName: "iconButtonFrame"
        radius: control.round ? height / 2 : Units.radiusSmall
        color: control.down || control.hovered ? Theme.raised : Theme.faintFill
        border.width: control.visualFocus ? 1.5 : Theme.hairlineWidth
        border.color: control.visualFocus ? Theme.primary : Theme.hairline
    }
}
