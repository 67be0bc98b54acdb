import QtQuick
import Pelmora.Settings
import Pelmora.Ui
import Pelmora.Navigation
import Pelmora.Scan
import Pelmora.Desktop

// The settings page: auto-connect, the desktop's settings, sharing and rating, the help links, the
// update check and the version line.
FocusScope {
    id: root

    required property SettingsScreenState screenState

    objectName: "settingsScreen"

    PelmoraBackground {
        anchors.fill: parent

        CentredList {
            anchors.fill: parent
            maxWidth: 560

            Column {
                width: parent.width
                spacing: Units.spacingS

                TopBar {
                    width: parent.width
                    onBack: Navigator.pop()
                }

                Text {
                    text: qsTr("Settings")
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontDisplay
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }

            LabelledBlock {
                title: qsTr("VPN")

                BlockRow {
                    objectName: "autoConnectRow"
                    title: qsTr("Auto-connect on launch")
                    subtitle: qsTr("Secure your connection automatically every time you open Pelmora.")
                    glyph: Icons.bolt
                    actionable: true
                    checkable: true
                    checked: root.screenState.autoConnect
                    onActivated: root.screenState.toggleAutoConnect()

                    PelmoraSwitch {
                        partOfRow: true
                        objectName: "autoConnectSwitch"
                        name: qsTr("Auto-connect on launch")
                        checked: root.screenState.autoConnect
                        onToggled: root.screenState.setAutoConnect(checked)
                    }
                }

                BlockDivider {
                    visible: killSwitchRow.visible
                }

                BlockRow {
                    id: killSwitchRow

                    objectName: "killSwitchRow"
                    visible: root.screenState.killSwitch.available
                    title: qsTr("Kill switch")
                    subtitle: qsTr("Block internet traffic if the VPN drops unexpectedly.")
                    note: root.screenState.killSwitch.note
                    glyph: Icons.block
                    actionable: true
                    checkable: true
                    checked: root.screenState.killSwitch.enabled
                    onActivated: root.screenState.killSwitch.toggle()

                    PelmoraSwitch {
                        partOfRow: true
                        objectName: "killSwitchSwitch"
                        name: qsTr("Kill switch")
                        checked: root.screenState.killSwitch.enabled
                        onToggled: root.screenState.killSwitch.setEnabled(checked)
                    }
                }

                BlockDivider {
                    visible: persistentKillSwitchRow.visible
                }

                // Only a switch that is on can be kept on.
                BlockRow {
                    id: persistentKillSwitchRow

                    objectName: "persistentKillSwitchRow"
                    visible: killSwitchRow.visible
                    enabled: root.screenState.killSwitch.enabled
                    title: qsTr("Block when the app is not running")
                    subtitle: qsTr("Keeps the kill switch's block after you quit Pelmora VPN or restart the computer, until you turn it off.")
                    glyph: Icons.lock
                    actionable: true
                    onActivated: root.screenState.killSwitch.togglePersistent()

                    PelmoraSwitch {
                        objectName: "persistentKillSwitchSwitch"
                        name: persistentKillSwitchRow.title
                        enabled: root.screenState.killSwitch.enabled
                        checked: root.screenState.killSwitch.persistent
                        onToggled: root.screenState.killSwitch.setPersistent(checked)
                    }
                }
            }

            ConnectionCheckSection {}

            DesktopSettingsSection {}

            QuarantineSettingsSection {}

            ExcludedAppsSection {}

            LabelledBlock {
                title: qsTr("Spread the word")

                BlockRow {
                    objectName: "shareRow"
                    title: qsTr("Tell a friend")
                    subtitle: qsTr("Share Pelmora VPN with the people you care about.")
                    glyph: Icons.share
                    actionable: true
                    onActivated: root.screenState.shareApp()

                    RowMark { glyph: Icons.chevronRight }
                }

                BlockDivider {}

                BlockRow {
                    objectName: "rateRow"
                    title: qsTr("Rate Pelmora VPN")
                    subtitle: root.screenState.rateSubtitle
                    glyph: Icons.star
                    actionable: true
                    onActivated: root.screenState.openUrl(root.screenState.reviewUrl)

                    RowMark { glyph: Icons.openExternal }
                }
            }

            LabelledBlock {
                title: qsTr("Help")

                BlockRow {
                    objectName: "supportRow"
                    title: qsTr("Contact support")
                    subtitle: root.screenState.supportEmail
                    glyph: Icons.mail
                    actionable: true
                    onActivated: root.screenState.openUrl(root.screenState.supportUrl)

                    RowMark { glyph: Icons.openExternal }
                }

                BlockDivider {}

                BlockRow {
                    objectName: "privacyRow"
                    title: qsTr("Privacy Policy")
                    subtitle: qsTr("How we handle your data.")
                    glyph: Icons.lock
                    actionable: true
                    onActivated: root.screenState.openUrl(root.screenState.privacyUrl)
                }

                BlockDivider {}

                BlockRow {
                    objectName: "termsRow"
                    title: qsTr("Terms of Service")
                    subtitle: qsTr("The rules of using Pelmora VPN.")
                    glyph: Icons.document
                    actionable: true
                    onActivated: root.screenState.openUrl(root.screenState.termsUrl)
                }

                BlockDivider {}

                BlockRow {
                    objectName: "diagnosticsRow"
                    title: qsTr("Copy diagnostics")
                    subtitle: qsTr("Version, desktop, tunnel and this run's log, without secrets.")
                    glyph: Icons.bugReport
                    actionable: true
                    onActivated: diagnostics.copy()

                    DiagnosticsReport { id: diagnostics }
                }
            }

            LabelledBlock {
                title: qsTr("About")

                BlockRow {
                    objectName: "updateRow"
                    title: qsTr("Check for updates")
                    subtitle: root.screenState.checkSubtitle
                    glyph: Icons.systemUpdate
                    // While a check runs the state ignores taps on it.
                    actionable: true
                    onActivated: root.screenState.checkForUpdates()

                    RowMark {
                        visible: !root.screenState.checking
                        glyph: Icons.chevronRight
                    }

                    Spinner {
                        // Its control says what it is; a part named "Busy" is noise to a reader.
                        Accessible.ignored: true
                        objectName: "updateSpinner"
                        visible: root.screenState.checking
                        running: visible
                        size: Units.iconSmall
                        tone: Theme.textMuted
                    }
                }

                BlockDivider {}

                BlockRow {
                    objectName: "aboutRow"
                    title: qsTr("Pelmora VPN")
                    subtitle: root.screenState.aboutSubtitle
                    glyph: Icons.shield
                }
            }

            Text {
                objectName: "footer"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.screenState.footer
                color: Theme.textFaint
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontCaption
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}
