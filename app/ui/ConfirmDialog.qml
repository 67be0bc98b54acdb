import QtQuick
import Pelmora.Ui

// A question with a message and two text buttons at the right: the grey cancel one (false) and
// the confirm one (true) in blue, bold blue or red.
PelmoraDialog {
    id: dialog

    property string message
    property string cancelLabel
    property string confirmLabel
    property int confirmLook: Dialogs.Accent

    objectName: "confirmDialog"

    Text {
        width: parent ? parent.width : 0
        text: dialog.message
        visible: text.length > 0
        color: Theme.textSecondary
        wrapMode: Text.WordWrap
        lineHeight: 1.25
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontBody
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Side by side at the right; one above the other when their labels are too long for that.
    Grid {
        anchors.right: parent ? parent.right : undefined
        columns: cancel.implicitWidth + spacing + confirm.implicitWidth <= (parent ? parent.width : 0) ? 2 : 1
        spacing: Units.spacingXs
        horizontalItemAlignment: Grid.AlignRight

        PelmoraButton {
            id: cancel
            objectName: "cancelButton"
            look: PelmoraButton.Quiet
            text: dialog.cancelLabel
            onClicked: dialog.respond(false)
        }

        PelmoraButton {
            id: confirm
            objectName: "confirmButton"
            look: PelmoraButton.Text
            text: dialog.confirmLabel
            focus: true
            tone: dialog.confirmLook === Dialogs.Destructive ? Theme.statusBad : Theme.secondaryBlue
            font.weight: dialog.confirmLook === Dialogs.Strong ? Font.Bold : Font.DemiBold
            onClicked: dialog.respond(true)
        }
    }
}
