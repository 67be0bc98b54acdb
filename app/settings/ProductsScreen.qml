import QtQuick
import Pelmora.Settings
import Pelmora.Ui
import Pelmora.Navigation
import Pelmora.Threat

// The products section: the two working products with their state, then the announced ones.
FocusScope {
    id: root

    required property ProductsScreenState screenState
    property bool embedded: false
    // The home's blocking flag, handed over with the route's arguments for its state.
    property ThreatBlocking threatBlocking: null

    readonly property string title: qsTr("Products")

    objectName: "productsScreen"

    PelmoraBackground {
        anchors.fill: parent

        ScreenHeader {
            id: header
            visible: root.embedded
            embedded: true
            title: root.title
        }

        CentredList {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: root.embedded ? header.bottom : parent.top
            anchors.bottom: parent.bottom
            maxWidth: 620

            Column {
                width: parent.width
                spacing: Units.spacingS

                TopBar {
                    width: parent.width
                    visible: !root.embedded
                    onBack: Navigator.pop()
                }

                Text {
                    visible: !root.embedded
                    text: root.title
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontDisplay
                    font.weight: Font.Bold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                Text {
                    width: parent.width
                    text: qsTr("Everything Pelmora includes, in one place.")
                    color: Theme.textMuted
                    wrapMode: Text.WordWrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontBody
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            LabelledBlock {
                title: qsTr("Your security suite")

                ProductRow {
                    objectName: "threatRow"
                    title: qsTr("Threat Protection")
                    subtitle: root.screenState.threatSubtitle
                    glyph: Icons.shield
                    tile: root.screenState.threatTile
                    badgeText: root.screenState.threatBadge
                    badgeColor: root.screenState.threatBadgeColor
                    onActivated: root.screenState.openThreat()
                }

                BlockDivider {}

                ProductRow {
                    objectName: "darkWebRow"
                    title: qsTr("Dark Web Monitor")
                    subtitle: qsTr("Check a password against billions of leaks.")
                    glyph: Icons.fingerprint
                    tile: root.screenState.darkWebTile
                    onActivated: root.screenState.openDarkWeb()
                }

                BlockDivider {
                    visible: root.screenState.killSwitchInSuite
                }

                KillSwitchProductRow {
                    objectName: "killSwitchRow"
                    visible: root.screenState.killSwitchInSuite
                    screenState: root.screenState
                }
            }

            LabelledBlock {
                title: qsTr("Coming soon")

                ProductRow {
                    objectName: "dedicatedIpRow"
                    title: qsTr("Dedicated IP")
                    subtitle: qsTr("A static IP address that's yours alone.")
                    glyph: Icons.location
                    tile: root.screenState.dedicatedIpTile
                    upcoming: true
                    onActivated: root.screenState.comingSoonTap()
                }

                BlockDivider {}

                ProductRow {
                    objectName: "autoConnectRow"
                    title: qsTr("Auto-connect")
                    subtitle: qsTr("Connect automatically on untrusted Wi-Fi.")
                    glyph: Icons.bolt
                    tile: root.screenState.autoConnectTile
                    upcoming: true
                    onActivated: root.screenState.comingSoonTap()
                }

                BlockDivider {
                    visible: !root.screenState.killSwitchInSuite
                }

                KillSwitchProductRow {
                    objectName: "killSwitchUpcomingRow"
                    visible: !root.screenState.killSwitchInSuite
                    screenState: root.screenState
                }
            }
        }
    }

}
