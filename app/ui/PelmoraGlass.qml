import QtQuick
import Pelmora.Ui

// The dark rounded panel of cards, pills and round buttons.
Item {
    id: root

    property real padding: 16
    property real radius: Theme.cardRadius
    default property alias content: inner.data
    readonly property Item contentItem: inner.children.length > 0 ? inner.children[0] : null

    implicitWidth: (contentItem ? contentItem.implicitWidth : 0) + 2 * padding
    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + 2 * padding

    Rectangle {
        objectName: "glassPanel"
        anchors.fill: parent
        color: Theme.card
        radius: Math.min(root.radius, Math.min(width, height) / 2)
        border.width: Theme.glassBorderWidth
        border.color: Theme.hairline
    }

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
