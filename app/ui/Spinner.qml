import QtQuick
import QtQuick.Controls.Basic
import Pelmora

// A small busy spinner in the given tone (primary blue unless told otherwise).
BusyIndicator {
    id: spinner

    property real size: Units.iconMedium
    property color tone: Theme.primary

    implicitWidth: size
    implicitHeight: size
    padding: 0
    Accessible.role: Accessible.Indicator
    Accessible.name: qsTr("Busy")

    contentItem: Item {
        implicitWidth: spinner.size
        implicitHeight: spinner.size

        Rectangle {
            id: arcHolder
            anchors.fill: parent
            radius: width / 2
            color: "transparent"
            border.width: Math.max(2, spinner.size / 9)
            border.color: Theme.withOpacity(spinner.tone, 0.25)
        }

        Rectangle {
            id: head
            width: arcHolder.border.width * 1.6
            height: width
            radius: width / 2
            color: spinner.tone
            x: parent.width / 2 - width / 2
            y: 0
            transform: Rotation {
                origin.x: head.width / 2
                origin.y: spinner.size / 2
                RotationAnimation on angle {
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                    running: spinner.running && spinner.visible
                }
            }
        }
    }
}
