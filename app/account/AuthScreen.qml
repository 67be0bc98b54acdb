import QtQuick
import Pelmora.Account
import Pelmora.Ui
import Pelmora.Vpn

// The screen a signed-out user meets. It only signs in: the app root replaces it once a session exists.
FocusScope {
    id: root

    required property AuthScreenState screenState

    focus: true

    Connections {
        target: root.screenState
        function onFocusRequested(field) {
            switch (field) {
            case AuthScreenState.EmailField: form.emailField.forceActiveFocus(); break
            case AuthScreenState.PasswordField: form.passwordField.forceActiveFocus(); break
            case AuthScreenState.CodeField: form.codeField.forceActiveFocus(); break
            default: root.forceActiveFocus()
            }
        }
    }

    Keys.onEscapePressed: event => event.accepted = root.screenState.goBack()
    Keys.onReturnPressed: root.screenState.submit()
    Keys.onEnterPressed: root.screenState.submit()
    Keys.onLeftPressed: root.screenState.turnPage(-1)
    Keys.onRightPressed: root.screenState.turnPage(1)

    KillSwitchBlock {
        id: block
    }

    PelmoraBackground {
        anchors.fill: parent

        // A block that outlived the session leaves no way to the backend: its setting is offered here.
        KillSwitchBlockBanner {
            id: banner
            objectName: "killSwitchBlockBanner"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            visible: block.text !== ""
            block: block
        }

        Item {
            anchors.top: banner.visible ? banner.bottom : parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom

            AuthIntroStep {
                objectName: "introStep"
                anchors.fill: parent
                visible: root.screenState.step === AuthScreenState.Intro
                screenState: root.screenState
            }

            AuthSignInForm {
                id: form
                objectName: "signInForm"
                anchors.fill: parent
                visible: root.screenState.step !== AuthScreenState.Intro
                screenState: root.screenState
            }
        }
    }
}
