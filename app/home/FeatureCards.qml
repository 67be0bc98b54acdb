import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Home
import Pelmora.Ui

// The desktop feature column: the Threat Protection card and the Dark Web card.
ScrollView {
    id: column

    required property HomeScreenState state
    readonly property HomeLook look: state.look

    clip: true
    contentWidth: availableWidth

    Column {
        width: column.availableWidth
        spacing: Units.spacingL

        PelmoraGlass {
            objectName: "threatCard"
            width: parent.width
            padding: Units.spacingXl

            Column {
                width: parent.width
                spacing: Units.spacingM

                HomeTap {
                    id: threatHeader
                    objectName: "threatCardHeader"
                    width: parent.width
                    height: Units.controlHeight
                    name: qsTr("Threat Protection")
                    onClicked: column.state.navigation.selectDest(HomeNavigation.PelmoraRailDest.threat)

                    Rectangle {
                        id: shieldBadge
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: 40
                        height: 40
                        radius: Units.radiusMedium
                        color: Theme.withOpacity(Theme.primary, 0.18)

                        Icon {
                            anchors.centerIn: parent
                            glyph: Icons.shield
                            tone: Theme.brightBlue
                        }
                    }

                    Text {
                        anchors.left: shieldBadge.right
                        anchors.leftMargin: Units.spacingM
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Threat Protection")
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: Units.fontCallout
                        font.weight: Font.Bold
                    }

                    PillBadge {
                        objectName: "threatBadge"
                        anchors.right: arrow.left
                        anchors.rightMargin: Units.spacingS
                        anchors.verticalCenter: parent.verticalCenter
                        text: column.look.threatBadgeText
                        tone: column.look.threatOn ? Theme.statusGood : Theme.textMuted
                    }

                    Icon {
                        id: arrow
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: Icons.arrowForward
                        tone: Theme.textMuted
                    }
                }

                Text {
                    width: parent.width
                    text: qsTr("Blocks ads, trackers, malware and scam websites the moment you connect. Across every browser and every app.")
                    wrapMode: Text.WordWrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontSmall
                    lineHeight: 1.2
                }

                Rectangle {
                    width: parent.width
                    height: 60
                    radius: Units.radiusMedium
                    color: Theme.faintFill

                    OutlineShield {
                        id: blockIcon
                        objectName: "threatSwitchShield"
                        anchors.left: parent.left
                        anchors.leftMargin: Units.spacingM
                        anchors.verticalCenter: parent.verticalCenter
                        tone: Theme.textSecondary
                    }

                    Column {
                        anchors.left: blockIcon.right
                        anchors.leftMargin: Units.spacingM
                        anchors.verticalCenter: parent.verticalCenter

                        Text {
                            text: qsTr("Threat blocking")
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontBody
                            font.weight: Font.DemiBold
                        }

                        Text {
                            text: qsTr("On for every site you visit")
                            color: Theme.textMuted
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontFootnote
                        }
                    }

                    HomeSwitch {
                        objectName: "threatSwitch"
                        anchors.right: parent.right
                        anchors.rightMargin: Units.spacingM
                        anchors.verticalCenter: parent.verticalCenter
                        name: qsTr("Threat blocking")
                        on: column.look.threatOn
                        onToggledTo: value => column.state.threatProtection.set(value)
                    }
                }
            }
        }

        PelmoraGlass {
            objectName: "darkWebCard"
            width: parent.width
            padding: Units.spacingXl

            Column {
                width: parent.width
                spacing: Units.spacingM

                Row {
                    spacing: Units.spacingM

                    Rectangle {
                        width: 40
                        height: 40
                        radius: Units.radiusMedium
                        gradient: Gradient {
                            GradientStop { position: 0; color: Theme.darkWebViolet }
                            GradientStop { position: 1; color: Theme.darkWebPurple }
                        }

                        Icon {
                            anchors.centerIn: parent
                            glyph: Icons.fingerprint
                            tone: Theme.onPrimary
                        }
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Dark Web Monitor")
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: Units.fontCallout
                        font.weight: Font.Bold
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }

                Text {
                    width: parent.width
                    text: qsTr("Type any password to find out if it's been leaked in a real-world data breach. Your password stays on this device — we never see it.")
                    wrapMode: Text.WordWrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontSmall
                    lineHeight: 1.2
                }

                DwmFeatureRow {
                    width: parent.width
                    glyph: Icons.password
                    title: qsTr("Password leak check")
                    subtitle: qsTr("Check any password against billions of leaks.")
                    badge: qsTr("Available")
                    badgeTone: Theme.statusGood
                }

                DwmFeatureRow {
                    width: parent.width
                    glyph: Icons.mail
                    title: qsTr("Email leak alerts")
                    subtitle: qsTr("We watch your inbox addresses 24/7 for new leaks.")
                    badge: qsTr("Soon")
                    badgeTone: Theme.textMuted
                }

                HomeTap {
                    id: openDwm
                    objectName: "openDarkWebMonitor"
                    width: parent.width
                    height: Units.controlHeight
                    name: qsTr("Open Dark Web Monitor")
                    focusRadius: Theme.buttonRadius
                    onClicked: column.state.navigation.selectDest(HomeNavigation.PelmoraRailDest.darkWeb)

                    Rectangle {
                        anchors.fill: parent
                        radius: Theme.buttonRadius
                        color: openDwm.hovered ? Theme.raised : Theme.faintFill
                        border.width: Theme.hairlineWidth
                        border.color: Theme.hairline
                    }

                    Row {
                        anchors.centerIn: parent
                        spacing: Units.spacingS

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: openDwm.name
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.buttonLabelPixelSize
                            font.weight: Font.DemiBold
                        }

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: Icons.arrowForward
                            size: Units.iconSmall
                        }
                    }
                }
            }
        }
    }

    FocusInView {
        flickable: column.contentItem
    }
}
