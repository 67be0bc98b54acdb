import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// The scanner's message field: grows with its text up to five lines, then scrolls.
ScrollView {
    id: root

    property alias text: area.text
    // The hint the empty field shows (drawn by FieldHint, which fits it to the field).
    property string placeholderText
    readonly property int maximumLines: 5

    signal edited(string text)

    height: Math.min(area.implicitHeight,
                     area.topPadding + area.bottomPadding + root.maximumLines * fontMetrics.lineSpacing)
    contentWidth: availableWidth
    clip: true

    FontMetrics {
        id: fontMetrics
        font: area.font
    }

    TextArea {
        id: area
        wrapMode: TextEdit.Wrap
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
        inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: root.placeholderText
        Accessible.multiLine: true
        onTextChanged: root.edited(text)
        // Tab moves on, as in every other field; a message has no use for a tab character.
        Keys.onTabPressed: area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
        Keys.onBacktabPressed: area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

        FieldHint {
            control: area
            text: root.placeholderText
        }

        background: Rectangle {
            implicitHeight: Units.fieldHeight
            radius: Units.radiusField
            color: Theme.raised
            border.width: area.activeFocus ? 1.2 : Theme.hairlineWidth
            border.color: area.activeFocus ? Theme.scannerTint : Theme.hairline
        }
    }
}
