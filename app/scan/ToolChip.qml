import QtQuick
import Pelmora.Ui

// One of the scanner's tool chips: an icon over a label; the selected one is highlighted.
FocusScope {
    id: root

    property string glyph
    property string label
    property bool selected: false

    signal activated()

    implicitHeight: Units.controlHeight + Units.spacingL
    activeFocusOnTab: true

    Accessible.role: Accessible.RadioButton
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.onPressAction: root.activated()
    Keys.onReturnPressed: root.activated()
    Keys.onEnterPressed: root.activated()
    Keys.onSpacePressed: root.activated()

    Rectangle {
        anchors.fill: parent
        radius: Units.radiusField
        color: root.selected ? Theme.withOpacity(Theme.scannerTint, 0.18)
             : hover.hovered ? Theme.raised : Theme.faintFill
        border.width: root.activeFocus ? 1.5 : Theme.hairlineWidth
        border.color: root.selected || root.activeFocus ? Theme.scannerTint : Theme.hairline
    }

    Column {
        anchors.centerIn: parent
        spacing: Units.spacingXs

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: root.glyph
            tone: root.selected ? Theme.scannerTint : Theme.textSecondary
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.label
            color: root.selected ? Theme.textPrimary : Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSmall
            font.weight: Font.DemiBold
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        onTapped: root.activated()
    }
}
