import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// An on/off switch that shows `on` as given and reports the user's change with toggledTo; the
// owner decides what is shown.
AbstractButton {
    id: control

    property string name
    property bool on: false
    signal toggledTo(bool value)

    implicitWidth: 46
    implicitHeight: 28
    padding: 0
    activeFocusOnTab: true
    // Checkable, so that Qt hands a reader its state; a click still only asks the owner.
    checkable: true
    checked: on
    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: on
    Accessible.onPressAction: control.clicked()
    Accessible.onToggleAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    onClicked: {
        // The click flipped `checked`; what is shown stays the owner's word.
        checked = Qt.binding(() => control.on)
        toggledTo(!on)
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: control.on ? Theme.primary : Theme.raised
        border.width: control.visualFocus ? 1.5 : Theme.hairlineWidth
        border.color: control.visualFocus ? Theme.textPrimary : Theme.hairline
        Behavior on color {
            ColorAnimation { duration: HomeMetrics.selectionMs; easing: Theme.easing }
        }

        Rectangle {
            width: parent.height - 6
            height: width
            radius: width / 2
            y: 3
            x: control.on ? parent.width - width - 3 : 3
            color: Theme.textPrimary
            Behavior on x {
                NumberAnimation { duration: HomeMetrics.selectionMs; easing: Theme.easing }
            }
        }
    }
}
