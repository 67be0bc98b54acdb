import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Account
import Pelmora.Ui
import Pelmora.Navigation
import Pelmora.Platform

// The account: who is signed in, deleting the account, a password, the settings, support and
// logging out, in blocks down a centred column.
FocusScope {
    id: root

    required property ProfileScreenState screenState
    property bool embedded: false

    objectName: "profileScreen"

    component Chevron: Icon {
        glyph: Icons.chevronRight
        size: Units.iconMedium
        tone: Theme.textMuted
    }

    PelmoraBackground {
        anchors.fill: parent

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.height + 2 * Units.spacingL
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            FocusInView {
                flickable: scroller
            }

            Column {
                id: column
                width: Math.min(Units.profileColumnWidth, scroller.width - 2 * Units.spacingL)
                x: (scroller.width - width) / 2
                y: Units.spacingL
                spacing: Units.spacingL

                Item {
                    width: column.width
                    height: root.embedded ? Units.spacingS : back.height

                    BackButton {
                        id: back
                        objectName: "profileBack"
                        visible: !root.embedded
                        onClicked: Navigator.pop()
                    }
                }

                Text {
                    width: column.width
                    horizontalAlignment: Text.AlignHCenter
                    text: Navigator.label(Route.Profile)
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontTitleLarge
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Block {
                    width: column.width

                    BlockRow {
                        objectName: "addressRow"
                        title: root.screenState.email
                        subtitle: qsTr("Signed in")
                    }

                    BlockDivider {}

                    BlockRow {
                        objectName: "deleteRow"
                        title: qsTr("Delete your account")
                        titleTone: Theme.statusBad
                        actionable: true
                        enabled: !root.screenState.deleting
                        onActivated: root.screenState.deleteAccount()

                        Spinner {
                            // Its control says what it is; a part named "Busy" is noise to a reader.
                            Accessible.ignored: true
                            visible: root.screenState.deleting
                            running: visible
                            size: Units.iconSmall
                            tone: Theme.statusBad
                        }

                        Chevron {
                            visible: !root.screenState.deleting
                        }
                    }
                }

                Block {
                    width: column.width

                    BlockRow {
                        objectName: "setPasswordRow"
                        title: qsTr("Set a password")
                        subtitle: qsTr("So you can sign in with email + password")
                        actionable: true
                        enabled: !root.screenState.savingCredentials
                        onActivated: root.screenState.setupCredentials()

                        Spinner {
                            // Its control says what it is; a part named "Busy" is noise to a reader.
                            Accessible.ignored: true
                            visible: root.screenState.savingCredentials
                            running: visible
                            size: Units.iconSmall
                            tone: Theme.textMuted
                        }

                        Chevron {
                            visible: !root.screenState.savingCredentials
                        }
                    }
                }

                Block {
                    width: column.width

                    BlockRow {
                        objectName: "settingsRow"
                        title: qsTr("Settings")
                        subtitle: qsTr("Auto-connect, support, legal")
                        actionable: true
                        onActivated: root.screenState.openSettings()

                        Chevron {}
                    }

                    BlockDivider {}

                    BlockRow {
                        objectName: "supportRow"
                        title: qsTr("Help & support")
                        subtitle: root.screenState.supportEmail
                        actionable: true
                        onActivated: root.screenState.openSupport()

                        Icon {
                            glyph: Icons.openExternal
                            size: Units.iconSmall
                            tone: Theme.textMuted
                        }
                    }
                }

                Block {
                    width: column.width

                    BlockRow {
                        objectName: "logOutRow"
                        title: qsTr("Log out")
                        actionable: true
                        enabled: !root.screenState.signingOut
                        onActivated: root.screenState.signOut()

                        Spinner {
                            // Its control says what it is; a part named "Busy" is noise to a reader.
                            Accessible.ignored: true
                            visible: root.screenState.signingOut
                            running: visible
                            size: Units.iconSmall
                            tone: Theme.textMuted
                        }
                    }
                }

                Text {
                    width: column.width
                    topPadding: Units.spacingS
                    horizontalAlignment: Text.AlignHCenter
                    text: PackageInfo.appName
                    color: Theme.textFaint
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontFootnote
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }

    CredentialsDialog {
        dialogState: root.screenState.credentials
    }
}
