import QtQuick
import QtQuick.Dialogs
import Pelmora.Platform

// The file and folder dialogs, loaded by FilePickerHost the first time a pick is asked for.
Item {
    id: dialogs

    function show(mode: int, title: string) {
        const dialog = mode === FilePicker.Folder ? folderDialog : fileDialog
        dialog.title = title
        dialog.open()
    }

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
}
