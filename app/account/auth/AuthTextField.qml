import QtQuick
import QtQuick.Controls.Basic
import Pelmora

// A form field on a raised fill with an optional error line under it.
Column {
    id: root

    property alias field: input
    property alias errorLabel: errorLine
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property string errorText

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
        font.pixelSize: 15
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        onTextEdited: root.edited(text)
        // Handled here so that Return does not travel on to the screen's own Return action.
        Keys.onReturnPressed: root.submitted()
        Keys.onEnterPressed: root.submitted()

        background: Rectangle {
            implicitHeight: 50
            radius: 14
            color: Theme.raised
            border.width: input.activeFocus || root.errorText.length > 0 ? 1.2 : Theme.hairlineWidth
            border.color: root.errorText.length > 0 ? Theme.withOpacity(Theme.statusBad, 0.7)
                        : input.activeFocus ? Theme.primary : Theme.hairline
        }
    }

    Text {
        id: errorLine
        visible: root.errorText.length > 0
        width: root.width
        leftPadding: 4
        text: root.errorText
        color: Theme.statusBad
        wrapMode: Text.WordWrap
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
