import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// A form field on a raised fill with an optional error line under it. Screen readers name it by
// its label, or by its hint when it has none.
Column {
    id: root

    property alias field: input
    property alias errorLabel: errorLine
    property alias text: input.text
    // The hint the empty field shows (drawn by FieldHint, which fits it to the field).
    property string placeholderText
    property alias echoMode: input.echoMode
    property alias maximumLength: input.maximumLength
    property alias inputMethodHints: input.inputMethodHints
    property string errorText
    // What a screen reader calls the field.
    property string label: placeholderText
    // The border's colour while focused; a screen may use its state colour.
    property color focusTone: Theme.primary

    signal edited(string text)
    signal submitted()

    spacing: 6

    TextField {
        id: input
        width: root.width
        color: Theme.textPrimary
        placeholderTextColor: Theme.textMuted
        selectionColor: Theme.withOpacity(Theme.primary, 0.45)
        selectedTextColor: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontLabel
        leftPadding: Units.spacingL
        rightPadding: Units.spacingL
        topPadding: 14
        bottomPadding: 14
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: root.label
        Accessible.description: root.errorText
        onTextEdited: root.edited(text)
        // Handled here so that Return does not travel on to the screen's own Return action.
        Keys.onReturnPressed: root.submitted()
        Keys.onEnterPressed: root.submitted()

        FieldHint {
            control: input
            text: root.placeholderText
        }

        background: Rectangle {
            implicitHeight: Units.fieldHeight
            radius: Units.radiusField
            color: Theme.raised
            border.width: input.activeFocus || root.errorText.length > 0 ? 1.2 : Theme.hairlineWidth
            border.color: root.errorText.length > 0 ? Theme.withOpacity(Theme.statusBad, 0.7)
                        : input.activeFocus ? root.focusTone : Theme.hairline
        }
    }

    Text {
        id: errorLine
        visible: root.errorText.length > 0
        width: root.width
        leftPadding: Units.spacingXs
        text: root.errorText
        color: Theme.statusBad
        wrapMode: Text.WordWrap
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontFootnote
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
