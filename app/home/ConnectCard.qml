import QtQuick
import Pelmora.Home
import Pelmora.Ui

// The mobile connect card: the map with the selected location, the state, and the connect button.
Rectangle {
    id: card

    required property HomeScreenState state
    readonly property HomeLook look: state.look
    readonly property bool connected: state.connection.isConnected

    objectName: "connectCard"
    implicitHeight: HomeMetrics.mapHeight + HomeMetrics.cardButtonHeight + 2 * Units.spacingL
    radius: Theme.cardRadius
    color: Theme.card
    border.width: Theme.glassBorderWidth
    border.color: Theme.hairline
    clip: true

    Item {
        id: mapArea
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: HomeMetrics.mapHeight

        WorldMap {
            objectName: "cardMap"
            anchors.fill: parent
            intensity: HomeMetrics.cardIntensity
            highlightCode: card.look.selectedCode
        }

        Rectangle {
            id: stateCircle
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: Units.spacingL
            width: HomeMetrics.stateCircle
            height: HomeMetrics.stateCircle
            radius: width / 2
            color: Theme.withOpacity(card.look.cardTone, 0.16)

            Icon {
                objectName: "stateShieldFilled"
                anchors.centerIn: parent
                visible: card.connected
                glyph: Icons.shieldCheck
                tone: card.look.cardTone
            }

            OutlineShield {
                objectName: "stateShieldOutline"
                anchors.centerIn: parent
                visible: !card.connected
                tone: card.look.cardTone
            }
        }

        Column {
            anchors.left: stateCircle.right
            anchors.leftMargin: Units.spacingM
            anchors.right: parent.right
            anchors.rightMargin: Units.spacingL
            anchors.verticalCenter: stateCircle.verticalCenter

            Text {
                objectName: "cardLocation"
                readonly property bool elidedOnPurpose: true
                width: parent.width
                text: card.look.selectedName
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontCallout
                font.weight: Font.Bold
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            Text {
                objectName: "cardStateText"
                width: parent.width
                text: card.look.cardStateText
                color: card.look.cardTone
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontSmall
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    ConnectButton {
        objectName: "cardConnectButton"
        // The home's main action: where the keyboard starts.
        focus: true
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: mapArea.bottom
        anchors.margins: Units.spacingL
        height: HomeMetrics.cardButtonHeight
        look: card.look
        connectedLook: card.connected
        label: busy ? "" : card.look.cardButtonLabel
        name: busy ? card.look.primaryLabel : card.look.cardButtonLabel
        onClicked: card.state.connection.toggle()
    }
}
