import QtQuick
import Pelmora.Ui

// Shows the questions that code asks through Dialogs, one at a time; placed once in the app root.
Item {
    id: host

    objectName: "dialogHost"

    ConfirmDialog {
        id: dialog
        title: Dialogs.title
        message: Dialogs.message
        cancelLabel: Dialogs.cancelLabel
        confirmLabel: Dialogs.confirmLabel
        confirmLook: Dialogs.confirmLook
        onFinished: value => Dialogs.answer(value)
    }

    Connections {
        target: Dialogs
        function onCurrentChanged() {
            if (Dialogs.open)
                dialog.open()
        }
    }

    Component.onCompleted: Dialogs.attachHost()
    Component.onDestruction: Dialogs.detachHost()
}
