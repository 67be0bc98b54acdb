pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Scan
import Pelmora.Ui
import Pelmora.Navigation

// "Quarantine": the files moved out of reach after a scan, each with "Restore" and "Delete for
// ever"; a page of the device scan screen and of the settings.
FocusScope {
    id: root

    required property QuarantineScreenState screenState

    objectName: "quarantineScreen"
    focus: true

    PelmoraBackground {
        anchors.fill: parent
        tint: Theme.deviceScanTint

        ScreenHeader {
            id: topBar
            title: qsTr("Quarantine")
            onBack: Navigator.pop()
        }

        Flickable {
            id: scroller
            anchors { left: parent.left; right: parent.right; top: topBar.bottom; bottom: parent.bottom }
            contentWidth: width
            contentHeight: column.implicitHeight + 2 * Units.spacingXl
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            FocusInView {
                flickable: scroller
            }

            Column {
                id: column
                width: Math.min(Units.columnNarrow, scroller.width - 2 * Units.spacingXl)
                x: (scroller.width - width) / 2
                y: Units.spacingM
                spacing: Units.spacingL

                InfoCard {
                    width: column.width
                    tone: Theme.deviceScanTint
                    text: root.screenState.intro
                }

                ErrorBanner {
                    objectName: "quarantineProblem"
                    visible: root.screenState.problem.length > 0
                    width: column.width
                    message: root.screenState.problem
                }

                PelmoraGlass {
                    objectName: "quarantineEmpty"
                    visible: root.screenState.empty
                    width: column.width
                    padding: Units.spacingXl

                    Column {
                        width: parent.width
                        spacing: Units.spacingM

                        Icon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            glyph: Icons.shieldCheck
                            size: Units.iconHuge
                            tone: Theme.statusGood
                        }

                        Text {
                            width: parent.width
                            text: root.screenState.emptyText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            lineHeight: 1.25
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                Repeater {
                    model: root.screenState.entries

                    PelmoraGlass {
                        id: entry
                        required property var modelData
                        objectName: "quarantineEntry"
                        width: column.width
                        padding: Units.spacingL

                        Column {
                            width: parent.width
                            spacing: Units.spacingXs

                            Row {
                                width: parent.width
                                spacing: Units.spacingM

                                Icon {
                                    id: entryIcon
                                    glyph: Icons.lock
                                    tone: Theme.statusBad
                                }

                                Column {
                                    width: parent.width - entryIcon.width - parent.spacing
                                    spacing: Units.spacingXs

                                    Text {
                                        objectName: "quarantineEntryTitle"
                                        width: parent.width
                                        text: entry.modelData.title
                                        color: Theme.textPrimary
                                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Units.fontBody
                                        font.weight: Font.Bold
                                        Accessible.role: Accessible.Heading
                                        Accessible.name: text
                                    }

                                    Text {
                                        width: parent.width
                                        text: entry.modelData.reason
                                        color: Theme.statusBad
                                        wrapMode: Text.WordWrap
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Units.fontSmall
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                    }

                                    Text {
                                        objectName: "quarantineEntryPath"
                                        width: parent.width
                                        text: entry.modelData.path
                                        color: Theme.textSecondary
                                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Units.fontSmall
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                    }

                                    Text {
                                        width: parent.width
                                        text: entry.modelData.date
                                        color: Theme.textMuted
                                        font.family: Theme.fontFamily
                                        font.pixelSize: Units.fontFootnote
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                    }
                                }
                            }

                            Flow {
                                anchors.right: parent.right
                                spacing: Units.spacingXs

                                IconLink {
                                    objectName: "restoreEntry"
                                    enabled: !root.screenState.busy
                                    glyph: Icons.arrowCircleUp
                                    text: qsTr("Restore")
                                    Accessible.name: text + ": " + entry.modelData.path
                                    onClicked: root.screenState.restore(entry.modelData.id)
                                }

                                IconLink {
                                    objectName: "deleteEntry"
                                    enabled: !root.screenState.busy
                                    glyph: Icons.deleteForever
                                    tone: Theme.statusBad
                                    text: qsTr("Delete for ever")
                                    Accessible.name: text + ": " + entry.modelData.path
                                    onClicked: root.screenState.deleteForever(entry.modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
