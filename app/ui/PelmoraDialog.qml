import QtQuick
import QtQuick.Controls
import Pelmora.Ui

// The base of every dialog: a modal dark rounded panel with a faint border, centred over the
// window. It answers once: true, false, or undefined when dismissed (Escape, a tap outside).
Popup {
    id: dialog

    property string title
    default property alias body: content.data
    property var answer: undefined
    property bool answered: false

    signal finished(var answer)

    // Closes with an answer; the first answer wins.
    function respond(value) {
        if (dialog.answered)
            return
        dialog.answered = true
        dialog.answer = value
        dialog.close()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 2 * Units.spacingXxl)
    modal: true
    focus: true
    padding: Units.spacingXxl
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: {
        dialog.answered = false
        dialog.answer = undefined
    }
    onClosed: {
        const value = dialog.answered ? dialog.answer : undefined
        dialog.answered = true
        dialog.finished(value)
    }

    Overlay.modal: Rectangle {
        color: Theme.withOpacity(Theme.pageBackground, 0.6)
    }

    background: Rectangle {
        radius: Units.radiusCard
        color: Theme.card
        border.width: Theme.glassBorderWidth
        border.color: Theme.hairline
    }

    Column {
        width: dialog.availableWidth
        spacing: Units.spacingM
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.title

        Text {
            width: parent.width
            visible: text.length > 0
            text: dialog.title
            color: Theme.textPrimary
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSubhead
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Column {
            id: content
            width: parent.width
            spacing: Units.spacingM
        }
    }
}
