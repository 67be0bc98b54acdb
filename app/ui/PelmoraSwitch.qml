import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// An on/off switch. It shows `checked` as it is bound and reports a flip through `toggled`
// (the owner decides the value); screen readers hear its name and state.
Switch {
    id: control

    property string name
    // Inside a checkable BlockRow the row is the Tab stop and what a reader meets.
    property bool partOfRow: false

    implicitWidth: 46
    implicitHeight: 28
    padding: 0
    activeFocusOnTab: !partOfRow
    focusPolicy: partOfRow ? Qt.NoFocus : Qt.StrongFocus
    Accessible.ignored: partOfRow
    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: control.flip()
    Accessible.onToggleAction: control.flip()

    // What a click does.
    function flip() {
        if (!control.enabled)
            return
        control.toggle()
        control.toggled()
    }

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    indicator: Rectangle {
        x: 0
        y: 0
        width: control.width
        height: control.height
        radius: height / 2
        color: control.checked ? Theme.primary : Theme.textFaint
        border.width: control.visualFocus ? 2 : Theme.hairlineWidth
        border.color: control.visualFocus ? Theme.textPrimary : Theme.hairline

        Behavior on color {
            ColorAnimation {
                duration: Theme.themeAnimationMs
            }
        }

        Rectangle {
            width: parent.height - 6
            height: width
            radius: width / 2
            y: 3
            x: control.checked ? parent.width - width - 3 : 3
            color: Theme.onPrimary

            Behavior on x {
                NumberAnimation {
                    duration: Theme.themeAnimationMs
                    easing: Theme.easing
                }
            }
        }
    }

    contentItem: Item {}
}
