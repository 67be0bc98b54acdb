pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Scan
import Pelmora.Ui
import Pelmora.Navigation

// "Security Tools": check one link, file or message at a time. Always its own page.
FocusScope {
    id: root

    required property ScannerScreenState screenState
    // The page's arguments as the navigator hands them over; the state has read the request.
    property var request: ({})

    objectName: "scannerScreen"
    focus: true

    Component.onCompleted: root.screenState.maybeAutoRun()

    Connections {
        target: root.screenState
        function onKeyboardDismissed() {
            root.forceActiveFocus()
        }
    }

    PelmoraBackground {
        anchors.fill: parent
        tint: Theme.scannerTint

        TopBar {
            id: topBar
            anchors { left: parent.left; right: parent.right; top: parent.top }
            anchors.leftMargin: Units.spacingXl
            anchors.rightMargin: Units.spacingXl
            title: qsTr("Security Tools")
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
                    text: root.screenState.introText
                }

                Row {
                    id: chips
                    width: column.width
                    spacing: Units.spacingS
                    readonly property real chipWidth: (width - 2 * spacing) / 3

                    ToolChip {
                        objectName: "linkChip"
                        width: chips.chipWidth
                        glyph: Icons.link
                        label: qsTr("Link")
                        selected: root.screenState.tool === ScannerScreenState.Link
                        onActivated: root.screenState.selectTool(ScannerScreenState.Link)
                    }
                    ToolChip {
                        objectName: "fileChip"
                        width: chips.chipWidth
                        glyph: Icons.document
                        label: qsTr("File")
                        selected: root.screenState.tool === ScannerScreenState.File
                        onActivated: root.screenState.selectTool(ScannerScreenState.File)
                    }
                    ToolChip {
                        objectName: "messageChip"
                        width: chips.chipWidth
                        glyph: Icons.chatBubble
                        label: qsTr("Message")
                        selected: root.screenState.tool === ScannerScreenState.Message
                        onActivated: root.screenState.selectTool(ScannerScreenState.Message)
                    }
                }

                PelmoraGlass {
                    objectName: "linkPanel"
                    visible: root.screenState.tool === ScannerScreenState.Link
                    width: column.width
                    padding: Units.spacingL

                    Column {
                        width: parent.width
                        spacing: Units.spacingM

                        PelmoraTextField {
                            objectName: "linkField"
                            width: parent.width
                            placeholderText: qsTr("Paste a link to check")
                            text: root.screenState.linkInput
                            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                            focusTone: Theme.scannerTint
                            onEdited: text => root.screenState.linkInput = text
                            onSubmitted: root.screenState.checkLink()
                        }

                        PelmoraButton {
                            objectName: "checkLinkButton"
                            width: parent.width
                            text: qsTr("Check link")
                            enabled: !root.screenState.busy
                            onClicked: root.screenState.checkLink()
                        }
                    }
                }

                PelmoraGlass {
                    objectName: "filePanel"
                    visible: root.screenState.tool === ScannerScreenState.File
                    width: column.width
                    padding: Units.spacingL

                    Column {
                        width: parent.width
                        spacing: Units.spacingM

                        Text {
                            width: parent.width
                            text: root.screenState.fileText
                            color: Theme.textSecondary
                            wrapMode: Text.WordWrap
                            lineHeight: 1.25
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        PelmoraButton {
                            objectName: "checkFileButton"
                            width: parent.width
                            text: qsTr("Choose a file to check")
                            enabled: !root.screenState.busy
                            onClicked: root.screenState.checkFile()
                        }
                    }
                }

                PelmoraGlass {
                    objectName: "messagePanel"
                    visible: root.screenState.tool === ScannerScreenState.Message
                    width: column.width
                    padding: Units.spacingL

                    Column {
                        width: parent.width
                        spacing: Units.spacingM

                        MessageField {
                            objectName: "messageField"
                            width: parent.width
                            placeholderText: qsTr("Paste a suspicious text or email")
                            text: root.screenState.messageInput
                            onEdited: text => root.screenState.messageInput = text
                        }

                        Text {
                            width: parent.width
                            text: qsTr("The message stays on your device. Only links inside it are checked online.")
                            color: Theme.textMuted
                            wrapMode: Text.WordWrap
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontFootnote
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }

                        PelmoraButton {
                            objectName: "checkMessageButton"
                            width: parent.width
                            text: qsTr("Check message")
                            enabled: !root.screenState.busy
                            onClicked: root.screenState.checkMessage()
                        }
                    }
                }

                Spinner {
                    objectName: "busyIndicator"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.screenState.busy
                    running: visible
                    size: Units.iconHuge
                    tone: Theme.scannerTint
                }

                VerdictCard {
                    objectName: "resultCard"
                    width: column.width
                    visible: !root.screenState.busy && root.screenState.hasResult
                    verdict: root.screenState.resultVerdict
                    title: root.screenState.resultTitle
                    body: root.screenState.resultBody
                    bullets: root.screenState.resultBullets
                }
            }
        }
    }
}
