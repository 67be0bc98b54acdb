import QtQuick

// Lets the user move the window by dragging its background: place it under the content
// (anchors.fill: parent, z: -1) of the window's root item.
Item {
    DragHandler {
        target: null
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: if (active && Window.window) Window.window.startSystemMove()
    }
}
