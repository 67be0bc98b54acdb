pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Scan
import Pelmora.Ui
import Pelmora.Navigation

// "Device scan": scan this computer or one folder for known malware, follow the progress and see
// what was found. A destination of the home (embedded) or its own page.
FocusScope {
    id: root

    required property DeviceScanScreenState screenState
    property bool embedded: false

    objectName: "deviceScanScreen"
    focus: true

    PelmoraBackground {
        anchors.fill: parent
        tint: Theme.deviceScanTint

        ScreenHeader {
            id: topBar
            title: qsTr("Device scan")
            embedded: root.embedded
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
                    text: qsTr("Scan this device for malware. Every file is checked on your device — nothing is uploaded, only a digital fingerprint is looked up against the latest threat lists.")
                }

                PelmoraGlass {
                    objectName: "progressCard"
                    visible: root.screenState.busy
                    width: column.width
                    padding: Units.spacingXl

                    Column {
                        width: parent.width
                        spacing: Units.spacingM

                        Text {
                            objectName: "progressTitle"
                            width: parent.width
                            text: root.screenState.progressTitle
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontCallout
                            font.weight: Font.Bold
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        ProgressBar {
                            id: bar
                            objectName: "progressBar"
                            width: parent.width
                            indeterminate: root.screenState.progressIndeterminate
                            value: root.screenState.progressValue
                            Accessible.role: Accessible.ProgressBar
                            Accessible.name: root.screenState.progressCaption

                            background: Rectangle {
                                implicitHeight: Units.spacingXs + 2
                                radius: height / 2
                                color: Theme.raised
                            }

                            contentItem: Item {
                                implicitHeight: Units.spacingXs + 2
                                clip: true

                                Rectangle {
                                    visible: !bar.indeterminate
                                    width: bar.visualPosition * parent.width
                                    height: parent.height
                                    radius: height / 2
                                    color: Theme.deviceScanTint
                                }

                                Rectangle {
                                    visible: bar.indeterminate
                                    width: parent.width / 3
                                    height: parent.height
                                    radius: height / 2
                                    color: Theme.deviceScanTint

                                    NumberAnimation on x {
                                        from: -bar.width / 3
                                        to: bar.width
                                        duration: 1200
                                        loops: Animation.Infinite
                                        running: bar.indeterminate && bar.visible
                                    }
                                }
                            }
                        }

                        Text {
                            objectName: "progressCaption"
                            width: parent.width
                            text: root.screenState.progressCaption
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                        }
                    }
                }

                PelmoraGlass {
                    objectName: "accessBanner"
                    visible: !root.screenState.busy && root.screenState.showAccessBanner
                    width: column.width
                    padding: Units.spacingL

                    Row {
                        width: parent.width
                        spacing: Units.spacingM

                        Icon {
                            id: lockIcon
                            glyph: Icons.lock
                            tone: Theme.statusBusy
                        }

                        Column {
                            width: parent.width - lockIcon.width - parent.spacing
                            spacing: Units.spacingS

                            Text {
                                width: parent.width
                                text: qsTr("Turn on a deeper scan")
                                color: Theme.statusBusy
                                font.family: Theme.fontFamily
                                font.pixelSize: Units.fontBody
                                font.weight: Font.Bold
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }

                            Text {
                                width: parent.width
                                text: qsTr("Give Pelmora Full Disk Access and it will also scan your Desktop, Documents and Safari data — protected folders where a downloaded file can hide. You can still run the basic scan without it. macOS may ask you to reopen Pelmora after you turn it on.")
                                color: Theme.textSecondary
                                wrapMode: Text.WordWrap
                                lineHeight: 1.25
                                font.family: Theme.fontFamily
                                font.pixelSize: Units.fontSmall
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }

                            IconLink {
                                glyph: Icons.arrowForward
                                glyphAfter: true
                                leftPadding: 0
                                text: qsTr("Open System Settings")
                                onClicked: root.screenState.openAccessSettings()
                            }
                        }
                    }
                }

                PelmoraGlass {
                    objectName: "scanCard"
                    visible: !root.screenState.busy
                    width: column.width
                    padding: Units.spacingXl

                    Column {
                        width: parent.width
                        spacing: Units.spacingM

                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Units.badge
                            height: Units.badge
                            radius: width / 2
                            gradient: Gradient {
                                GradientStop { position: 0.0; color: Theme.darkWebViolet }
                                GradientStop { position: 1.0; color: Theme.deviceScanTint }
                            }

                            Icon {
                                anchors.centerIn: parent
                                glyph: Icons.shield
                                size: Units.iconHuge
                                tone: Theme.onPrimary
                            }
                        }

                        Text {
                            width: parent.width
                            text: root.screenState.scanTitle
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontTitle
                            font.weight: Font.Bold
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }

                        Text {
                            width: parent.width
                            text: root.screenState.scanText
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.WordWrap
                            lineHeight: 1.25
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        PelmoraButton {
                            id: scanButton
                            objectName: "scanButton"
                            width: parent.width
                            text: root.screenState.scanButtonLabel
                            onClicked: root.screenState.primaryScan()

                            contentItem: Row {
                                spacing: Units.spacingS
                                leftPadding: (scanButton.availableWidth - implicitWidth) / 2

                                Icon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    glyph: Icons.radar
                                    size: Units.iconMedium
                                    tone: scanButton.labelColor
                                }

                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: scanButton.text
                                    font: scanButton.font
                                    color: scanButton.labelColor
                                }
                            }
                        }
                    }
                }

                IconLink {
                    objectName: "folderLink"
                    visible: !root.screenState.busy
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: Icons.folder
                    text: qsTr("Scan a specific folder instead")
                    onClicked: root.screenState.scanFolder()
                }

                IconLink {
                    objectName: "quarantineLink"
                    visible: !root.screenState.busy
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: Icons.lock
                    text: qsTr("Quarantined files")
                    onClicked: root.screenState.openQuarantine()
                }

                VerdictCard {
                    id: resultCard
                    objectName: "resultCard"
                    width: column.width
                    visible: !root.screenState.busy && (root.screenState.hasResult || root.screenState.hasError)
                    verdict: root.screenState.resultVerdict
                    title: root.screenState.resultTitle
                    body: root.screenState.resultBody
                    extraShown: root.screenState.threatActions.threats.length > 0

                    // The threats, each copy by its path with what can be done about it.
                    ThreatList {
                        width: parent.width
                        actions: root.screenState.threatActions
                        tone: resultCard.tone
                    }
                }

                Repeater {
                    model: root.screenState.busy ? [] : root.screenState.resultNoteList

                    Column {
                        id: note
                        required property var modelData
                        objectName: "resultNote"
                        width: column.width
                        spacing: Units.spacingXs

                        Text {
                            width: parent.width
                            leftPadding: Units.spacingXs
                            text: note.modelData.heading
                            color: Theme.textSecondary
                            wrapMode: Text.WordWrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        // One path a line, cut in the middle where it is too long; hover shows it whole.
                        Repeater {
                            model: note.modelData.paths

                            Item {
                                id: pathRow
                                required property string modelData
                                objectName: "unreadablePath"
                                width: note.width
                                height: Math.max(pathIcon.height, pathText.implicitHeight)

                                Icon {
                                    id: pathIcon
                                    objectName: "unreadablePathIcon"
                                    x: Units.spacingS
                                    anchors.verticalCenter: parent.verticalCenter
                                    glyph: note.modelData.kind === "file" ? Icons.file : Icons.folder
                                    size: Units.iconSmall
                                    tone: Theme.textMuted
                                }

                                Text {
                                    id: pathText
                                    objectName: "unreadablePathText"
                                    anchors.left: pathIcon.right
                                    anchors.leftMargin: Units.spacingS
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: pathRow.modelData
                                    elide: Text.ElideMiddle
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Units.fontSmall
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }

                                HoverHandler {
                                    id: pathHover
                                }

                                PelmoraToolTip {
                                    objectName: "unreadablePathTip"
                                    text: pathRow.modelData
                                    visible: pathHover.hovered && pathText.truncated
                                }
                            }
                        }
                    }
                }

                PelmoraGlass {
                    objectName: "blockedNote"
                    visible: !root.screenState.busy && root.screenState.showBlockedNote
                    width: column.width
                    padding: Units.spacingL

                    Row {
                        width: parent.width
                        spacing: Units.spacingM

                        Icon {
                            id: noteLock
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: Icons.lock
                            tone: Theme.textSecondary
                        }

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - noteLock.width - grant.width - 2 * parent.spacing
                            text: qsTr("For a deeper check of your Desktop, Documents and Safari data, give Pelmora Full Disk Access.")
                            color: Theme.textSecondary
                            wrapMode: Text.WordWrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        PelmoraButton {
                            id: grant
                            anchors.verticalCenter: parent.verticalCenter
                            look: PelmoraButton.Text
                            text: qsTr("Grant")
                            onClicked: root.screenState.openAccessSettings()
                        }
                    }
                }
            }
        }
    }
}
