import QtQuick
import Pelmora.Home
import Pelmora.Ui

// The small glowing dot and one line saying how the tunnel stands.
Rectangle {
    id: pill

    required property HomeLook look
    // 0…1, the idle pulse of the home screen.
    property real pulse: 0

    objectName: "statusPill"
    implicitWidth: row.implicitWidth + 2 * Units.spacingM
    implicitHeight: HomeMetrics.pillHeight
    radius: height / 2
    color: Theme.card
    border.width: Theme.glassBorderWidth
    border.color: Theme.hairline
    Accessible.role: Accessible.StaticText
    Accessible.name: pill.look.pillText

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Units.spacingS

        Item {
            width: 10
            height: 10
            anchors.verticalCenter: parent.verticalCenter

            Rectangle {
                anchors.centerIn: parent
                width: 10 + 6 * pill.pulse
                height: width
                radius: width / 2
                color: Theme.withOpacity(pill.look.statusTone, 0.28 * (1 - pill.pulse))
            }

            Rectangle {
                anchors.centerIn: parent
                width: 8
                height: 8
                radius: 4
                color: pill.look.statusTone
            }
        }

        Text {
            objectName: "statusPillText"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.look.pillText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSmall
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }
}
