pragma ComponentBehavior: Bound

import QtQuick
import Pelmora.Ui

// One breach a watched address was found in: a red warning, its title and year, and the kinds of
// data it exposed as small chips that wrap.
Rectangle {
    id: card

    property string title
    property string year
    property var chips: []

    implicitHeight: content.implicitHeight + 2 * Units.spacingL
    radius: Units.radiusCard
    color: Theme.card
    border.width: Theme.glassBorderWidth
    border.color: Theme.withOpacity(Theme.statusBad, 0.28)
    Accessible.role: Accessible.StaticText
    Accessible.name: card.title
    Accessible.description: card.year

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Units.spacingL
        spacing: Units.spacingM

        Item {
            width: parent.width
            height: Math.max(warning.height, titleText.implicitHeight)

            Icon {
                id: warning
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.warning
                size: Units.iconMedium
                tone: Theme.statusBad
            }

            Text {
                id: titleText
                objectName: "breachTitle"
                anchors.left: warning.right
                anchors.leftMargin: Units.spacingM
                anchors.right: yearText.left
                anchors.rightMargin: Units.spacingM
                anchors.verticalCenter: parent.verticalCenter
                text: card.title
                color: Theme.textPrimary
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontLabel
                font.weight: Font.DemiBold
            }

            Text {
                id: yearText
                objectName: "breachYear"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: card.year.length > 0
                text: card.year
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontSmall
            }
        }

        Flow {
            objectName: "breachChips"
            visible: card.chips.length > 0
            width: parent.width
            spacing: Units.spacingS

            Repeater {
                model: card.chips

                Rectangle {
                    id: chip
                    required property string modelData
                    objectName: "breachChip"
                    width: chipText.implicitWidth + 2 * Units.spacingS
                    height: chipText.implicitHeight + Units.spacingXs * 2
                    radius: height / 2
                    color: Theme.faintFill
                    border.width: Theme.hairlineWidth
                    border.color: Theme.hairline
                    Accessible.role: Accessible.StaticText
                    Accessible.name: chip.modelData

                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.modelData
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Units.fontCaption
                    }
                }
            }
        }
    }
}
