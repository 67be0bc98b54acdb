pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Threat
import Pelmora.Ui
import Pelmora.Navigation

// Threat Protection: the switch's state with the tunnel's, the button that changes it, what it
// blocks, and the way to the two security tools. A pane of the home (embedded) or its own page.
FocusScope {
    id: root

    required property ThreatProtectionScreenState screenState
    property bool embedded: false

    objectName: "threatProtectionScreen"
    focus: true

    Component.onCompleted: {
        root.screenState.setShown(root.visible);
        root.screenState.open();
    }
    // A pane made while hidden changes visibility as its loader parents it, before its state is
    // set; Component.onCompleted tells the state then.
    onVisibleChanged: if (root.screenState) root.screenState.setShown(root.visible)
    Component.onDestruction: root.screenState.close()

    PelmoraBackground {
        anchors.fill: parent
        tint: Theme.threatTint

        ScreenHeader {
            id: header
            visible: root.embedded
            embedded: true
            title: qsTr("Threat Protection")
        }

        Flickable {
            id: scroller
            objectName: "threatScroller"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: root.embedded ? header.bottom : parent.top
            anchors.bottom: parent.bottom
            contentWidth: width
            contentHeight: column.implicitHeight + 2 * Units.spacingXxl
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            FocusInView {
                flickable: scroller
            }

            Column {
                id: column
                width: Math.min(Units.columnWide, scroller.width - 2 * Units.spacingXl)
                x: (scroller.width - width) / 2
                y: Units.spacingXl
                spacing: Units.spacingL

                Item {
                    visible: !root.embedded
                    width: column.width
                    height: back.height

                    BackButton {
                        id: back
                        objectName: "backButton"
                        visible: !root.embedded
                        onClicked: Navigator.pop()
                    }
                }

                Item {
                    objectName: "hero"
                    width: column.width
                    height: Units.heroHalo

                    ThreatHalo {
                        objectName: "halo"
                        anchors.centerIn: parent
                        width: Units.heroHalo
                        height: Units.heroHalo
                        color: root.screenState.statusColor
                        strength: root.screenState.haloOpacity
                        discRadius: Units.heroRing / 2
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: Units.heroRing
                        height: Units.heroRing
                        radius: width / 2
                        color: "transparent"
                        border.width: Theme.glassBorderWidth * 2
                        border.color: root.screenState.statusColor
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: Units.heroDisc
                        height: Units.heroDisc
                        radius: width / 2
                        gradient: Gradient {
                            GradientStop { position: 0.0; color: Theme.brightBlue }
                            GradientStop { position: 1.0; color: Theme.deepBlue }
                        }

                        Icon {
                            anchors.centerIn: parent
                            glyph: Icons.shield
                            size: Units.iconHero
                            tone: Theme.onPrimary
                        }
                    }
                }

                Rectangle {
                    objectName: "statusPill"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: pill.implicitWidth + 2 * Units.spacingM
                    height: pill.implicitHeight + 2 * Units.spacingS
                    radius: height / 2
                    color: Theme.withOpacity(root.screenState.statusColor, 0.14)
                    border.width: Theme.hairlineWidth
                    border.color: Theme.withOpacity(root.screenState.statusColor, 0.4)
                    Accessible.role: Accessible.StaticText
                    Accessible.name: root.screenState.statusText

                    Row {
                        id: pill
                        anchors.centerIn: parent
                        spacing: Units.spacingS

                        Icon {
                            glyph: root.screenState.statusGlyph
                            size: Units.iconSmall
                            tone: root.screenState.statusColor
                        }

                        Text {
                            objectName: "statusText"
                            text: root.screenState.statusText
                            color: root.screenState.statusColor
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            font.weight: Font.DemiBold
                        }
                    }
                }

                Text {
                    width: column.width
                    text: qsTr("Threat Protection")
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontDisplay
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Text {
                    width: column.width
                    text: qsTr("Blocks dangerous and scam websites, hidden trackers, and the intrusive ads they push — across every app, the moment you connect.")
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    lineHeight: 1.25
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontBody
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                PelmoraButton {
                    objectName: "mainButton"
                    width: column.width
                    text: root.screenState.buttonLabel
                    busy: root.screenState.saving
                    look: root.screenState.buttonProminent ? PelmoraButton.Prominent : PelmoraButton.Faint
                    onClicked: root.screenState.toggle()
                }

                SectionLabel {
                    topPadding: Units.spacingS
                    text: qsTr("What we block")
                }

                Block {
                    width: column.width

                    BlockRow {
                        glyph: Icons.loudspeaker
                        title: qsTr("Ads")
                        subtitle: qsTr("The annoying banners, pop-ups and video ads on every site you visit.")
                    }
                    BlockDivider {}
                    BlockRow {
                        glyph: Icons.visibilityOff
                        title: qsTr("Trackers")
                        subtitle: qsTr("The invisible code that follows you from site to site to build an ad profile.")
                    }
                    BlockDivider {}
                    BlockRow {
                        glyph: Icons.bugReport
                        title: qsTr("Malware")
                        subtitle: qsTr("Sites that try to install viruses, ransomware or spyware on your device.")
                    }
                    BlockDivider {}
                    BlockRow {
                        glyph: Icons.shieldCross
                        title: qsTr("Scam websites")
                        subtitle: qsTr("Pages pretending to be your bank, the post office, Apple, the ATO — designed to steal your details.")
                    }
                }

                SectionLabel {
                    topPadding: Units.spacingS
                    text: qsTr("Security tools")
                }

                Column {
                    width: column.width
                    spacing: Units.spacingM

                    Component.onCompleted: root.screenState.layOutSecurityTools()

                    Block {
                        width: parent.width

                        BlockRow {
                            objectName: "scannerCard"
                            glyph: Icons.search
                            title: qsTr("Check a link, file or message")
                            subtitle: qsTr("Scan something suspicious before you trust it")
                            subtitleElided: true
                            actionable: true
                            onActivated: root.screenState.openScanner()

                            Icon {
                                glyph: Icons.chevronRight
                                tone: Theme.textMuted
                            }
                        }
                    }

                    Block {
                        width: parent.width

                        BlockRow {
                            objectName: "deviceScanCard"
                            glyph: Icons.radar
                            title: qsTr("Scan this device")
                            subtitle: qsTr("Check your downloads, a folder or your apps for malware")
                            actionable: true
                            onActivated: root.screenState.openDeviceScan()

                            Icon {
                                glyph: Icons.chevronRight
                                tone: Theme.textMuted
                            }
                        }
                    }
                }
            }
        }
    }
}
