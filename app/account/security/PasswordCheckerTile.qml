import QtQuick
import Pelmora.Account
import Pelmora.Ui

// A password typed in monospace, hidden behind "•" until the eye shows it, and the line under it
// that says what the check found.
PelmoraGlass {
    id: tile

    required property PasswordCheckerState checker

    objectName: "passwordTile"
    padding: Units.spacingL

    Column {
        width: tile.width - 2 * tile.padding
        spacing: Units.spacingM

        Item {
            width: parent.width
            height: input.height

            PelmoraTextField {
                id: input
                objectName: "passwordInput"
                width: parent.width
                placeholderText: qsTr("Type a password to check")
                text: tile.checker.text
                maximumLength: tile.checker.maxLength
                echoMode: tile.checker.obscure ? TextInput.Password : TextInput.Normal
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                                  | (tile.checker.obscure ? Qt.ImhSensitiveData | Qt.ImhHiddenText : Qt.ImhNone)
                focusTone: tile.checker.tone
                field.objectName: "passwordField"
                field.font.family: Theme.monoFontFamily
                field.passwordCharacter: "•"
                field.rightPadding: eye.width + Units.spacingM
                onEdited: value => tile.checker.text = value
            }

            IconButton {
                id: eye
                objectName: "passwordEye"
                anchors.right: parent.right
                anchors.rightMargin: Units.spacingS
                y: (input.field.height - height) / 2
                glyph: tile.checker.toggleGlyph
                name: tile.checker.toggleName
                onClicked: tile.checker.toggleObscure()
            }
        }

        Row {
            id: status
            objectName: "passwordStatus"
            width: parent.width
            spacing: Units.spacingM
            Accessible.role: Accessible.StaticText
            Accessible.name: tile.checker.statusTitle
            Accessible.description: tile.checker.statusText

            Item {
                width: Units.iconMedium
                height: Units.iconMedium

                Spinner {
                    objectName: "checkSpinner"
                    anchors.centerIn: parent
                    size: Units.iconSmall
                    tone: tile.checker.tone
                    visible: tile.checker.checking
                    running: visible
                }

                Icon {
                    objectName: "statusIcon"
                    anchors.centerIn: parent
                    visible: !tile.checker.checking
                    glyph: tile.checker.statusGlyph
                    size: Units.iconMedium
                    tone: tile.checker.tone
                }
            }

            Column {
                width: status.width - Units.iconMedium - status.spacing
                spacing: Units.spacingXs

                Text {
                    objectName: "statusTitle"
                    width: parent.width
                    text: tile.checker.statusTitle
                    color: tile.checker.titleTone
                    wrapMode: Text.WordWrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontBody
                    font.weight: Font.DemiBold
                }

                Text {
                    objectName: "statusText"
                    width: parent.width
                    text: tile.checker.statusText
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontFootnote
                }
            }
        }
    }
}
