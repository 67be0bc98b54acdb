pragma ComponentBehavior: Bound

import QtQuick
import Pelmora.Account
import Pelmora.Ui

// The card of watched addresses: a spinner on the first load, a retry card when loading failed,
// else one row per address and the add row.
Block {
    id: card

    required property SecurityScreenState screenState
    readonly property alias addRow: addRow

    objectName: "emailSection"

    Item {
        objectName: "emailsLoading"
        visible: card.screenState.loading
        width: card.width
        height: Units.controlHeight + Units.spacingL

        Spinner {
            anchors.centerIn: parent
            size: Units.iconMedium
            tone: Theme.textMuted
            running: parent.visible
        }
    }

    Item {
        objectName: "emailsFailed"
        visible: !card.screenState.loading && card.screenState.loadFailed
        width: card.width
        height: failedRow.height + 2 * Units.spacingL

        Row {
            id: failedRow
            anchors.left: parent.left
            anchors.leftMargin: Units.spacingL
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 2 * Units.spacingL
            spacing: Units.spacingM

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icons.error
                size: Units.iconMedium
                tone: Theme.statusBad
            }

            Text {
                objectName: "loadFailedText"
                anchors.verticalCenter: parent.verticalCenter
                width: failedRow.width - Units.iconMedium - retry.width - 2 * failedRow.spacing
                text: qsTr("Couldn't load your monitoring.")
                color: Theme.textPrimary
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontBody
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            PelmoraButton {
                id: retry
                objectName: "retryButton"
                anchors.verticalCenter: parent.verticalCenter
                look: PelmoraButton.Text
                text: qsTr("Retry")
                onClicked: card.screenState.load()
            }
        }
    }

    Repeater {
        model: card.screenState.loading || card.screenState.loadFailed ? [] : card.screenState.emails

        Column {
            id: entry
            required property var modelData
            required property int index
            width: card.width

            BlockDivider {
                visible: entry.index > 0
            }

            MonitoredEmailRow {
                objectName: "emailRow" + entry.index
                address: entry.modelData.address
                line: entry.modelData.line
                lineTone: entry.modelData.lineTone
                glyph: entry.modelData.glyph
                glyphTone: entry.modelData.glyphTone
                watching: entry.modelData.watching
            }
        }
    }

    BlockDivider {
        visible: addRow.visible && card.screenState.emails.length > 0
    }

    AddEmailRow {
        id: addRow
        objectName: "addEmailRow"
        visible: !card.screenState.loading && !card.screenState.loadFailed
        text: card.screenState.addRowText
        busy: card.screenState.adding
        enabled: !card.screenState.adding
        onActivated: card.screenState.promptAddEmail()
    }
}
