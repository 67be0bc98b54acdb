import QtQuick
import Pelmora.Home
import Pelmora.Ui

// The desktop hero: the world map, the lock badge, the title and subtitle, the connect button.
Rectangle {
    id: hero

    required property HomeScreenState state
    // 0 = disconnected look, 1 = connected look (animated by the home screen).
    property real connectProgress: 0
    readonly property HomeLook look: state.look
    readonly property bool connected: state.connection.isConnected

    objectName: "heroCard"
    implicitHeight: column.implicitHeight + 2 * Units.spacingXxl
    radius: Theme.cardRadius
    color: Theme.card
    clip: true
    border.width: 1
    border.color: Theme.withOpacity(hero.connected ? Theme.statusGood : Theme.primary, 0.35)

    WorldMap {
        objectName: "heroMap"
        anchors.fill: parent
        intensity: hero.connected ? HomeMetrics.heroIntensityConnected : HomeMetrics.heroIntensityIdle
        highlightCode: HomeMetrics.heroHighlight
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Units.spacingXxl
        spacing: Units.spacingM

        Item {
            width: HomeMetrics.heroBadge
            height: HomeMetrics.heroBadge

            Rectangle {
                anchors.fill: parent
                radius: Units.radiusCard - 4
                opacity: 1 - hero.connectProgress
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.heroIdleTop }
                    GradientStop { position: 1; color: Theme.heroIdleBottom }
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: Units.radiusCard - 4
                opacity: hero.connectProgress
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.statusGood }
                    GradientStop { position: 1; color: Qt.darker(Theme.statusGood, 1.4) }
                }
            }

            Icon {
                anchors.centerIn: parent
                glyph: hero.connected ? Icons.lock : Icons.lockOpen
                size: Units.iconHuge
                tone: Theme.onPrimary
            }
        }

        Text {
            objectName: "heroTitle"
            width: parent.width
            text: hero.look.heroTitle
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontHeading
            font.weight: Font.Bold
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Text {
            objectName: "heroSubtitle"
            width: parent.width
            text: hero.look.heroSubtitle
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontBody
            elide: Text.ElideRight
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        ConnectButton {
            objectName: "primaryConnectButton"
            // The home's main action: where the keyboard starts.
            focus: true
            width: parent.width
            look: hero.look
            connectedLook: hero.connected
            glow: true
            label: hero.look.primaryLabel
            glyph: hero.connected ? Icons.power : Icons.bolt
            onClicked: hero.state.connection.toggle()
        }
    }
}
