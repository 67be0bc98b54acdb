import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Settings
import Pelmora.Ui

// The strip across the desktop home that offers an optional update.
Rectangle {
    id: banner

    required property var status
    signal dismissed()

    // A longer sentence (another language, a narrow window) takes a second line instead of being cut.
    implicitHeight: Math.max(Units.controlHeight + Units.spacingM, bannerText.implicitHeight + 2 * Units.spacingS)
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
        color: Theme.withOpacity(Theme.primary, 0.2)

        Icon {
            anchors.centerIn: parent
            glyph: Icons.arrowCircleUp
            size: Units.iconMedium
            tone: Theme.brightBlue
        }
    }

    Text {
        id: bannerText
        objectName: "updateBannerText"
        anchors.left: mark.right
        anchors.leftMargin: Units.spacingM
        anchors.right: update.left
        anchors.rightMargin: Units.spacingM
        anchors.verticalCenter: parent.verticalCenter
        text: UpdatePrompts.bannerText(banner.status)
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontSmall
        wrapMode: Text.Wrap
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    HomeTap {
        id: update
        objectName: "updateBannerButton"
        anchors.right: close.left
        anchors.rightMargin: Units.spacingS
        anchors.verticalCenter: parent.verticalCenter
        width: updateLabel.implicitWidth + 2 * Units.spacingL
        height: Units.controlHeight - Units.spacingM
        name: qsTr("Update")
        focusRadius: Units.radiusSmall
        onClicked: UpdatePrompts.openDownload(banner.status.url)

        Rectangle {
            anchors.fill: parent
            radius: Units.radiusSmall
            color: update.hovered ? Qt.lighter(Theme.primary, 1.1) : Theme.primary
        }

        Text {
            id: updateLabel
            anchors.centerIn: parent
            text: update.name
            color: Theme.onPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSmall
            font.weight: Font.Bold
        }
    }

    IconButton {
        id: close
        objectName: "updateBannerDismiss"
        anchors.right: parent.right
        anchors.rightMargin: Units.spacingM
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.close
        name: qsTr("Dismiss")
        onClicked: banner.dismissed()

        PelmoraToolTip {
            visible: close.hovered
            text: close.name
        }
    }
}
