pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Account
import Pelmora.Ui

// The opened-letter icon, title, subtitle and the code field.
Column {
    id: root

    required property AuthScreenState screenState
    property alias codeField: codeInput

    spacing: 14

    Rectangle {
        objectName: "letterIcon"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64
        height: 64
        radius: 32
        color: Theme.withOpacity(Theme.primary, 0.16)
        border.width: 1
        border.color: Theme.withOpacity(Theme.primary, 0.4)

        Text {
            anchors.centerIn: parent
            text: Icons.drafts
            color: Theme.secondaryBlue
            font.family: Theme.iconFontFamily
            font.pixelSize: Units.fontHero
        }
    }

    AuthFormHeading {
        width: root.width
        titleItem.objectName: "codeTitle"
        subtitleItem.objectName: "codeSubtitle"
        title: qsTr("Enter your code")
        subtitle: root.screenState.codeSubtitle
    }

    Item { width: 1; height: 6 }

    TextField {
        id: codeInput
        objectName: "codeField"
        width: root.width
        text: root.screenState.code
        maximumLength: root.screenState.codeLength
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
        horizontalAlignment: TextInput.AlignHCenter
        color: Theme.textPrimary
        selectionColor: Theme.withOpacity(Theme.primary, 0.45)
        selectedTextColor: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontDisplay
        font.weight: Font.DemiBold
        font.letterSpacing: 10
        topPadding: 14
        bottomPadding: 14
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: qsTr("Sign-in code")
        readonly property string hint: qsTr("••••••")
        onTextEdited: root.screenState.code = text
        Keys.onReturnPressed: root.screenState.verify()
        Keys.onEnterPressed: root.screenState.verify()

        // A caret in the middle of the empty field would split the centred hint; the border
        // shows the focus until the first digit.
        cursorDelegate: Item {
            width: 2

            Rectangle {
                id: caret
                objectName: "codeCaret"
                anchors.fill: parent
                visible: codeInput.cursorVisible && codeInput.length > 0
                color: Theme.primary

                SequentialAnimation on opacity {
                    loops: Animation.Infinite
                    running: caret.visible
                    PropertyAction { value: 1 }
                    PauseAnimation { duration: 500 }
                    PropertyAction { value: 0 }
                    PauseAnimation { duration: 500 }
                }
            }
        }

        background: Rectangle {
            implicitHeight: 64
            radius: 16
            color: Theme.raised
            border.width: codeInput.activeFocus ? 1.2 : Theme.hairlineWidth
            border.color: codeInput.activeFocus ? Theme.primary : Theme.hairline

            // The control's own placeholder hides a centred hint while the field has the focus,
            // and this field has the focus from the moment the step opens.
            Text {
                objectName: "codeHint"
                anchors.fill: parent
                visible: codeInput.length === 0 && codeInput.preeditText.length === 0
                text: codeInput.hint
                color: Theme.textMuted
                font: codeInput.font
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
