import QtQuick
import QtQuick.Dialogs
import Pelmora

// The dialogs behind FilePicker; place one in the main window.
Item {
    id: host

    FileDialog {
        id: fileDialog
        objectName: "fileDialog"
        fileMode: FileDialog.OpenFile
        onAccepted: FilePicker.complete(selectedFile)
        onRejected: FilePicker.cancel()
    }

    FolderDialog {
        id: folderDialog
        objectName: "folderDialog"
        onAccepted: FilePicker.complete(selectedFolder)
        onRejected: FilePicker.cancel()
    }

    Connections {
        target: FilePicker
        function onRequested(mode, title) {
            const dialog = mode === FilePicker.Folder ? folderDialog : fileDialog
            dialog.title = title
            dialog.open()
        }
    }

    Component.onCompleted: FilePicker.attachHost()
    Component.onDestruction: FilePicker.detachHost()
}
