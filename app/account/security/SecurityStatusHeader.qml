import QtQuick
import Pelmora.Account
import Pelmora.Ui

// The monitor's state in one card: a shield in the state's colour, the title and a line under it.
PelmoraGlass {
    id: header

    required property SecurityScreenState screenState

    objectName: "statusHeader"
    padding: Units.spacingXl
    Accessible.role: Accessible.StaticText
    Accessible.name: header.screenState.headerTitle
    Accessible.description: header.screenState.headerText

    Row {
        width: header.width - 2 * header.padding
        spacing: Units.spacingM

        Rectangle {
            id: disc
            width: Units.controlHeight
            height: Units.controlHeight
            radius: width / 2
            color: Theme.withOpacity(header.screenState.headerTone, 0.16)

            Icon {
                anchors.centerIn: parent
                glyph: header.screenState.headerGlyph
                size: Units.iconLarge
                tone: header.screenState.headerTone
            }
        }

        Column {
            width: parent.width - disc.width - parent.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: Units.spacingXs

            Text {
                objectName: "headerTitle"
                width: parent.width
                text: header.screenState.headerTitle
                color: Theme.textPrimary
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontCallout
                font.weight: Font.Bold
            }

            Text {
                objectName: "headerText"
                width: parent.width
                text: header.screenState.headerText
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                lineHeight: 1.2
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontSmall
            }
        }
    }
}
