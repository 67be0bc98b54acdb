import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// A small busy spinner in the given tone (primary blue unless told otherwise).
BusyIndicator {
    id: spinner

    property real size: Units.iconMedium
    property color tone: Theme.primary

    implicitWidth: size
    implicitHeight: size
    padding: 0
    // On its own, a reader meets a busy progress bar; inside a control it is ignored.
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Busy")

    readonly property real stroke: Math.max(2, size / 9)

    // A faint ring with a bright head running round it.
    contentItem: Rectangle {
        implicitWidth: spinner.size
        implicitHeight: spinner.size
        radius: width / 2
        color: "transparent"
        border.width: spinner.stroke
        border.color: Theme.withOpacity(spinner.tone, 0.25)
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.running && spinner.visible
        }

        Rectangle {
            width: spinner.stroke * 1.6
            height: width
            radius: width / 2
            color: spinner.tone
            x: (spinner.size - width) / 2
            y: 0
        }
    }
}
