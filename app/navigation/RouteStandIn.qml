import QtQuick
import Pelmora.Navigation
import Pelmora.Ui

// Stands in for a screen that is not built yet, saying which one it is.
FocusScope {
    id: root

    property string label
    property bool embedded: true

    objectName: "routeStandIn"

    PelmoraBackground {
        anchors.fill: parent

        TopBar {
            id: bar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Units.spacingL
            embedded: root.embedded
            onBack: Navigator.pop()
        }

        Text {
            anchors.centerIn: parent
            text: root.label
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSubhead
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
