pragma ComponentBehavior: Bound

import QtQuick
import Pelmora.Ui

// A scan's result: the verdict's icon in a tinted circle, the title in the verdict's colour, a grey
// body and optional bullet lines with dots in the verdict's colour.
PelmoraGlass {
    id: card

    // "clean", "suspicious", "malicious" or "unknown".
    property string verdict: "unknown"
    property string title
    property string body
    property var bullets: []
    // Anything more below the bullets (a scan's threats with their actions).
    default property alias extra: extras.data
    property bool extraShown: true
    readonly property color tone: VerdictLook.color(verdict)

    objectName: "verdictCard"
    padding: Units.spacingXl
    // A notification: a reader says it when it appears.
    Accessible.role: Accessible.Notification
    Accessible.name: title
    Accessible.description: body

    Row {
        width: card.width - 2 * card.padding
        spacing: 14

        Rectangle {
            id: disc
            width: 44
            height: 44
            radius: width / 2
            color: Theme.withOpacity(card.tone, 0.16)

            Icon {
                anchors.centerIn: parent
                glyph: VerdictLook.glyph(card.verdict)
                size: Units.iconLarge
                tone: card.tone
            }
        }

        Column {
            width: parent.width - disc.width - parent.spacing
            spacing: 6

            Text {
                objectName: "verdictTitle"
                width: parent.width
                text: card.title
                color: card.tone
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontCallout
                font.weight: Font.Bold
            }

            Text {
                objectName: "verdictBody"
                width: parent.width
                visible: text.length > 0
                text: card.body
                color: Theme.textSecondary
                wrapMode: Text.WordWrap
                lineHeight: 1.25
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontSmall
            }

            Repeater {
                model: card.bullets

                Row {
                    id: bullet
                    required property string modelData
                    width: parent.width
                    spacing: Units.spacingS

                    Rectangle {
                        y: 6
                        width: 6
                        height: 6
                        radius: 3
                        color: card.tone
                    }

                    Text {
                        width: bullet.width - 14
                        text: bullet.modelData
                        color: Theme.textSecondary
                        wrapMode: Text.WordWrap
                        font.family: Theme.fontFamily
                        font.pixelSize: Units.fontSmall
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            Column {
                id: extras
                visible: card.extraShown && children.length > 0
                width: parent.width
                topPadding: Units.spacingS
            }
        }
    }
}
