import QtQuick
import Pelmora.Ui
import Pelmora.Vpn

// The strip across the sign-in screen while the kill switch holds traffic back with no tunnel to
// carry it: the block's state in amber and the way to the switch's setting.
Rectangle {
    id: banner

    required property KillSwitchBlock block

    implicitHeight: Math.max(Units.controlHeight + Units.spacingM, blockText.implicitHeight + 2 * Units.spacingS)
    color: Theme.raised

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Theme.hairlineWidth
        color: Theme.withOpacity(Theme.textPrimary, 0.12)
    }

    Rectangle {
        id: mark
        anchors.left: parent.left
        anchors.leftMargin: Units.spacingL
        anchors.verticalCenter: parent.verticalCenter
        width: Units.iconHuge + Units.spacingXs
        height: width
        radius: Units.radiusSmall - 2
        color: Theme.withOpacity(Theme.statusBusy, 0.2)

        Icon {
            anchors.centerIn: parent
            glyph: Icons.block
            size: Units.iconMedium
            tone: Theme.statusBusy
        }
    }

    Text {
        id: blockText
        objectName: "killSwitchBlockText"
        anchors.left: mark.right
        anchors.leftMargin: Units.spacingM
        anchors.right: open.left
        anchors.rightMargin: Units.spacingM
        anchors.verticalCenter: parent.verticalCenter
        text: banner.block.text
        color: Theme.statusBusy
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontSmall
        font.weight: Font.Bold
        wrapMode: Text.Wrap
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    HomeTap {
        id: open
        objectName: "killSwitchBlockSettings"
        anchors.right: parent.right
        anchors.rightMargin: Units.spacingL
        anchors.verticalCenter: parent.verticalCenter
        width: openLabel.implicitWidth + 2 * Units.spacingL
        height: Units.controlHeight - Units.spacingM
        name: qsTr("Kill switch settings")
        focusRadius: Units.radiusSmall
        onClicked: banner.block.openSettings()

        Rectangle {
            anchors.fill: parent
            radius: Units.radiusSmall
            color: open.hovered ? Qt.lighter(Theme.primary, 1.1) : Theme.primary
        }

        Text {
            id: openLabel
            anchors.centerIn: parent
            text: open.name
            color: Theme.onPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSmall
            font.weight: Font.Bold
        }
    }
}
