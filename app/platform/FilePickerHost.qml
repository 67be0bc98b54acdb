import QtQuick
import Pelmora.Platform

// The dialogs behind FilePicker; place one in the main window. The dialog module is loaded with
// the first pick, so the window's first frame does not wait for it.
Item {
    id: host

    Loader {
        id: dialogs
        active: false
        source: Qt.resolvedUrl("FilePickerDialogs.qml")
    }

    Connections {
        target: FilePicker
        function onRequested(mode: int, title: string) {
            dialogs.active = true
            const shown = dialogs.item as FilePickerDialogs
            shown.show(mode, title)
        }
    }

    Component.onCompleted: FilePicker.attachHost()
    Component.onDestruction: FilePicker.detachHost()
}
