import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// A tap target of the home screen (rail button, server row, card, tab): one control with a name,
// reached by Tab, activated by a click, Space, Return or the accessibility Press action.
AbstractButton {
    id: control

    property string name
    // Shows a focus ring when the keyboard is on it.
    property real focusRadius: Units.radiusMedium

    activeFocusOnTab: true
    hoverEnabled: true
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onReturnPressed: if (control.enabled) control.clicked()
    Keys.onEnterPressed: if (control.enabled) control.clicked()

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    Rectangle {
        anchors.fill: parent
        z: 10
        visible: control.visualFocus
        color: "transparent"
        radius: control.focusRadius
        border.width: 1.5
        border.color: Theme.primary
    }
}
