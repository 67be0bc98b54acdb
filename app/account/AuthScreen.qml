import QtQuick
import Pelmora

// The screen a signed-out user meets. It only signs in: the app root replaces it once a session exists.
FocusScope {
    id: root

    readonly property alias screenState: authState

    focus: true

    AuthScreenState {
        id: authState
        onFocusRequested: (field) => {
            switch (field) {
            case AuthScreenState.EmailField: form.emailField.forceActiveFocus(); break
            case AuthScreenState.PasswordField: form.passwordField.forceActiveFocus(); break
            case AuthScreenState.CodeField: form.codeField.forceActiveFocus(); break
            default: root.forceActiveFocus()
            }
        }
    }

    Keys.onEscapePressed: event => event.accepted = authState.goBack()
    Keys.onReturnPressed: authState.submit()
    Keys.onEnterPressed: authState.submit()
    Keys.onLeftPressed: authState.turnPage(-1)
    Keys.onRightPressed: authState.turnPage(1)

    PelmoraBackground {
        anchors.fill: parent

        AuthIntroStep {
            objectName: "introStep"
            anchors.fill: parent
            visible: authState.step === AuthScreenState.Intro
            screenState: authState
        }

        AuthSignInForm {
            id: form
            objectName: "signInForm"
            anchors.fill: parent
            visible: authState.step !== AuthScreenState.Intro
            screenState: authState
        }
    }
}
