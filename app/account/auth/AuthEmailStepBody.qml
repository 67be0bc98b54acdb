import QtQuick
import Pelmora.Account
import Pelmora.Ui

// Title, subtitle and the e-mail and password fields.
Column {
    id: root

    required property AuthScreenState screenState
    property alias emailField: emailInput.field
    property alias passwordField: passwordInput.field

    spacing: 14

    AuthFormHeading {
        width: root.width
        titleItem.objectName: "emailTitle"
        subtitleItem.objectName: "emailSubtitle"
        title: qsTr("Sign in")
        subtitle: qsTr("Enter your email and password — or get a one-time code instead.")
    }

    Item { width: 1; height: 6 }

    PelmoraTextField {
        id: emailInput
        width: root.width
        placeholderText: qsTr("you@example.com")
        label: qsTr("Email")
        errorText: root.screenState.emailError
        text: root.screenState.email
        field.objectName: "emailField"
        errorLabel.objectName: "emailError"
        field.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        onEdited: (text) => root.screenState.email = text
        onSubmitted: root.screenState.submitEmail()
    }

    PelmoraTextField {
        id: passwordInput
        width: root.width
        placeholderText: qsTr("Password")
        errorText: root.screenState.passwordError
        text: root.screenState.password
        field.objectName: "passwordField"
        errorLabel.objectName: "passwordError"
        field.echoMode: TextInput.Password
        field.passwordCharacter: "•"
        field.inputMethodHints: Qt.ImhSensitiveData | Qt.ImhHiddenText | Qt.ImhNoPredictiveText
                                | Qt.ImhNoAutoUppercase
        onEdited: (text) => root.screenState.password = text
        onSubmitted: root.screenState.signInWithPassword()
    }
}
