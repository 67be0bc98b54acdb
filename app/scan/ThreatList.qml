pragma ComponentBehavior: Bound

import QtQuick
import Pelmora.Scan
import Pelmora.Ui

// Under a scan's result: each threat's line, every place it was found by its full path (three,
// then "and N more"), each with "Show in folder", "Quarantine" and "Delete", and "Quarantine all".
Column {
    id: list

    required property ThreatActionsState actions
    property color tone: Theme.statusBad

    objectName: "threatList"
    spacing: Units.spacingM

    Repeater {
        model: list.actions.threats

        Column {
            id: threat
            required property var modelData
            required property int index
            objectName: "threatEntry"
            width: list.width
            spacing: Units.spacingXs

            Row {
                width: parent.width
                spacing: Units.spacingS

                Rectangle {
                    id: dot
                    y: Units.spacingXs * 1.5
                    width: Units.spacingXs * 1.5
                    height: width
                    radius: width / 2
                    color: list.tone
                }

                Text {
                    objectName: "threatLine"
                    width: parent.width - dot.width - parent.spacing
                    text: threat.modelData.line
                    color: Theme.textPrimary
                    wrapMode: Text.WordWrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontSmall
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            Repeater {
                model: threat.modelData.paths

                Column {
                    id: place
                    required property var modelData
                    objectName: "threatPath"
                    x: Units.spacingL
                    width: threat.width - Units.spacingL
                    spacing: 0

                    // The whole path, broken where it must: which copy it is can hang on any part.
                    Row {
                        width: parent.width
                        spacing: Units.spacingXs

                        Icon {
                            id: fileIcon
                            glyph: Icons.file
                            size: Units.iconSmall
                            tone: Theme.textMuted
                        }

                        Text {
                            objectName: "threatPathText"
                            width: parent.width - fileIcon.width - parent.spacing
                            text: place.modelData.text
                            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                            color: place.modelData.done ? Theme.textMuted : Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            font.strikeout: place.modelData.done
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }

                    Flow {
                        width: parent.width
                        x: -Units.spacingS

                        IconLink {
                            id: showInFolder
                            objectName: "showInFolder"
                            glyph: Icons.folder
                            text: qsTr("Show in folder")
                            Accessible.name: text + ": " + place.modelData.text
                            onClicked: list.actions.showInFolder(threat.index, place.modelData.index)
                        }

                        IconLink {
                            objectName: "quarantinePath"
                            visible: !place.modelData.done
                            enabled: !list.actions.busy
                            glyph: Icons.lock
                            text: qsTr("Quarantine")
                            Accessible.name: text + ": " + place.modelData.text
                            onClicked: list.actions.quarantine(threat.index, place.modelData.index)
                        }

                        IconLink {
                            objectName: "deletePath"
                            visible: !place.modelData.done
                            enabled: !list.actions.busy
                            glyph: Icons.deleteForever
                            tone: Theme.statusBad
                            text: qsTr("Delete")
                            Accessible.name: text + ": " + place.modelData.text
                            onClicked: list.actions.remove(threat.index, place.modelData.index)
                        }

                        Text {
                            objectName: "threatPathStatus"
                            visible: place.modelData.done
                            height: showInFolder.height
                            leftPadding: Units.spacingS
                            verticalAlignment: Text.AlignVCenter
                            text: place.modelData.status
                            color: Theme.statusGood
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            font.weight: Font.DemiBold
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
            }

            PelmoraButton {
                objectName: "morePaths"
                visible: threat.modelData.more.length > 0
                x: Units.spacingL - Units.spacingS
                look: PelmoraButton.Text
                horizontalPadding: Units.spacingS
                text: threat.modelData.more
                onClicked: list.actions.expand(threat.index)
            }
        }
    }

    PelmoraButton {
        objectName: "quarantineAll"
        visible: list.actions.threats.length > 0
        enabled: list.actions.canQuarantineAll
        width: parent.width
        look: PelmoraButton.Outlined
        text: qsTr("Quarantine all")
        onClicked: list.actions.quarantineAll()
    }
}
