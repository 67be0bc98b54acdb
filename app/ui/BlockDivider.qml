import QtQuick
import Pelmora.Ui

// The thin line between two rows of a block, inset from both sides.
Item {
    width: parent ? parent.width : 0
    implicitHeight: Theme.hairlineWidth

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        color: Theme.hairline
    }
}
