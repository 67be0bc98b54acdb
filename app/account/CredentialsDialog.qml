import QtQuick
import Pelmora.Account
import Pelmora.Ui

// Sets a password, asking for an address first when the account has none. It opens while the
// screen has a dialog state and answers through it; Cancel, Escape and a tap outside answer
// nothing.
PelmoraDialog {
    id: dialog

    property CredentialsDialogState dialogState: null

    objectName: "credentialsDialog"
    title: qsTr("Set a password")

    onDialogStateChanged: {
        if (dialog.dialogState)
            dialog.open()
        else
            dialog.close()
    }
    onAboutToShow: {
        emailInput.text = ""
        passwordInput.text = ""
    }
    onOpened: {
        if (dialog.dialogState && dialog.dialogState.needsEmail)
            emailInput.field.forceActiveFocus()
        else
            passwordInput.field.forceActiveFocus()
    }
    onFinished: {
        if (dialog.dialogState)
            dialog.dialogState.cancel()
    }

    function save() {
        if (dialog.dialogState)
            dialog.dialogState.save(emailInput.text, passwordInput.text)
    }

    Text {
        objectName: "credentialsMessage"
        width: parent ? parent.width : 0
        text: dialog.dialogState ? dialog.dialogState.message : ""
        color: Theme.textSecondary
        wrapMode: Text.WordWrap
        lineHeight: 1.25
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontBody
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    PelmoraTextField {
        id: emailInput
        objectName: "credentialsEmailInput"
        width: parent ? parent.width : 0
        visible: dialog.dialogState ? dialog.dialogState.needsEmail : false
        placeholderText: qsTr("you@example.com")
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        field.objectName: "credentialsEmailField"
        onSubmitted: passwordInput.field.forceActiveFocus()
    }

    PelmoraTextField {
        id: passwordInput
        objectName: "credentialsPasswordInput"
        width: parent ? parent.width : 0
        placeholderText: qsTr("Password (8+ characters)")
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhHiddenText | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        field.objectName: "credentialsPasswordField"
        field.passwordCharacter: "•"
        onSubmitted: dialog.save()
    }

    Text {
        objectName: "credentialsError"
        width: parent ? parent.width : 0
        visible: text.length > 0
        text: dialog.dialogState ? dialog.dialogState.dialogError : ""
        color: Theme.statusBad
        wrapMode: Text.WordWrap
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontFootnote
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    Row {
        anchors.right: parent ? parent.right : undefined
        spacing: Units.spacingXs

        PelmoraButton {
            objectName: "credentialsCancel"
            look: PelmoraButton.Quiet
            text: qsTr("Cancel")
            onClicked: dialog.respond(false)
        }

        PelmoraButton {
            objectName: "credentialsSave"
            look: PelmoraButton.Text
            text: qsTr("Save")
            onClicked: dialog.save()
        }
    }
}
