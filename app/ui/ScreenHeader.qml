import QtQuick
import Pelmora.Ui

// The header every screen shown inside the home starts with (and a page may too): the top bar at
// the same place, height and size in every rail destination and tab.
TopBar {
    objectName: "screenHeader"
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.top: parent.top
    anchors.leftMargin: Units.spacingXl
    anchors.rightMargin: Units.spacingXl
    anchors.topMargin: Units.spacingL
}
