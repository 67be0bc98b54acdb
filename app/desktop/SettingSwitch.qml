import QtQuick
import Pelmora

// An on/off switch at the end of a settings row; `toggled(value)` asks for the new value,
// the owner's state decides what `checked` shows.
Item {
    id: root

    property bool checked: false
    property string name

    signal toggled(bool value)

    function flip() {
        if (root.enabled)
            root.toggled(!root.checked)
    }

    readonly property int inset: Units.spacingXs - 1

    implicitWidth: Units.spacingHuge + Units.spacingM
    implicitHeight: Units.spacingXxl + 2
    activeFocusOnTab: true

    Accessible.role: Accessible.CheckBox
    Accessible.name: root.name
    Accessible.checkable: true
    Accessible.checked: root.checked
    Accessible.onPressAction: root.flip()
    Accessible.onToggleAction: root.flip()
    Keys.onSpacePressed: root.flip()
    Keys.onReturnPressed: root.flip()
    Keys.onEnterPressed: root.flip()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: root.checked ? Theme.primary : Theme.raised
        border.width: root.activeFocus ? 1.5 : Theme.hairlineWidth
        border.color: root.activeFocus ? Theme.brightBlue : Theme.hairline

        Rectangle {
            width: parent.height - 2 * root.inset
            height: width
            radius: width / 2
            anchors.verticalCenter: parent.verticalCenter
            x: root.checked ? parent.width - width - root.inset : root.inset
            color: root.checked ? Theme.onPrimary : Theme.textSecondary

            Behavior on x {
                NumberAnimation {
                    duration: 120
                    easing: Theme.easing
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.flip()
    }
}
