import QtQuick
import Pelmora.Ui

// Screen background: the page gradient, an optional tint band across the top, then the content.
Item {
    id: root

    // A fully transparent tint means no band.
    property color tint: "transparent"
    property real tintBandHeight: Theme.tintBandHeight
    readonly property bool hasTint: tint.a > 0
    default property alias content: contentLayer.data

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.backgroundTop }
            GradientStop { position: 0.5; color: Theme.backgroundMiddle }
            GradientStop { position: 1.0; color: Theme.backgroundBottom }
        }
    }

    Rectangle {
        objectName: "tintBand"
        visible: root.hasTint
        enabled: false
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: root.tintBandHeight
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.withOpacity(root.tint, Theme.tintBandOpacity) }
            GradientStop { position: 1.0; color: Theme.withOpacity(root.tint, 0) }
        }
    }

    Item {
        id: contentLayer
        objectName: "backgroundContent"
        anchors.fill: parent
    }
}
