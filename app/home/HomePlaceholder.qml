import QtQuick
import Pelmora

// Stands in for the home screen until it is built.
PelmoraBackground {
    objectName: "homePlaceholder"

    Text {
        anchors.centerIn: parent
        text: "Home"
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontSubhead
    }
}
