import QtQuick
import Pelmora.Settings
import Pelmora.Ui

// The full screen of a mandatory update; it cannot be closed.
PelmoraBackground {
    id: gate

    required property var status

    objectName: "updateGate"

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Units.spacingXxl, HomeMetrics.gateMaxWidth)
        spacing: Units.spacingL

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: HomeMetrics.gateSquare
            height: HomeMetrics.gateSquare
            radius: Units.radiusCard - 2
            color: Theme.withOpacity(Theme.primary, 0.18)

            Icon {
                anchors.centerIn: parent
                glyph: Icons.systemUpdate
                size: Units.iconHuge + Units.spacingS
                tone: Theme.brightBlue
            }
        }

        Text {
            objectName: "updateGateTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Update required")
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontHeading
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            objectName: "updateGateBody"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: UpdatePrompts.gateBody(gate.status)
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontBody
            lineHeight: 1.25
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        PelmoraButton {
            objectName: "updateGateButton"
            width: parent.width
            text: qsTr("Download update")
            onClicked: UpdatePrompts.openDownload(gate.status.url)
        }
    }
}
