import QtQuick
import Pelmora.Account
import Pelmora.Ui

// The scrollable column shared by the e-mail and code steps: brand row, the step's body, the busy
// hint, the error banner and the step's buttons.
Flickable {
    id: root

    required property AuthScreenState screenState
    readonly property bool codeStep: screenState.step === AuthScreenState.Code
    readonly property alias emailField: emailBody.emailField
    readonly property alias passwordField: emailBody.passwordField
    readonly property alias codeField: codeBody.codeField

    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 56)
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: Math.min(root.width - 48, 400)
        x: (root.width - width) / 2
        y: Math.max(28, (root.contentHeight - implicitHeight) / 2 - 20)
        spacing: 14

        AuthBrandRow { anchors.horizontalCenter: parent.horizontalCenter }

        Item { width: 1; height: 16 }

        AuthEmailStepBody {
            id: emailBody
            visible: !root.codeStep
            width: parent.width
            screenState: root.screenState
        }

        AuthCodeStepBody {
            id: codeBody
            visible: root.codeStep
            width: parent.width
            screenState: root.screenState
        }

        BusyHint {
            text: qsTr("One moment…")
            visible: root.screenState.busy
            width: parent.width
        }

        ErrorBanner {
            objectName: "errorBanner"
            visible: root.screenState.error.length > 0
            width: parent.width
            message: root.screenState.error
        }

        Item { width: 1; height: 4 }

        Column {
            objectName: "emailButtons"
            visible: !root.codeStep
            width: parent.width
            spacing: 6

            PelmoraButton {
                objectName: "signInButton"
                width: parent.width
                text: qsTr("Sign in")
                busy: root.screenState.busy
                enabled: !root.screenState.busy
                onClicked: root.screenState.signInWithPassword()
            }

            PelmoraButton {
                look: PelmoraButton.Text
                objectName: "sendCodeButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Email me a 6-digit code instead")
                enabled: !root.screenState.busy
                onClicked: root.screenState.sendCode()
            }

            PelmoraButton {
                look: PelmoraButton.Quiet
                objectName: "backButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Back")
                enabled: !root.screenState.busy
                onClicked: root.screenState.backToIntro()
            }
        }

        Column {
            objectName: "codeButtons"
            visible: root.codeStep
            width: parent.width
            spacing: 6

            PelmoraButton {
                objectName: "verifyButton"
                width: parent.width
                text: qsTr("Verify & continue")
                busy: root.screenState.busy
                enabled: !root.screenState.busy
                onClicked: root.screenState.verify()
            }

            PelmoraButton {
                look: PelmoraButton.Text
                objectName: "resendButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.screenState.resendLabel
                enabled: root.screenState.resendEnabled
                onClicked: root.screenState.sendCode()
            }

            PelmoraButton {
                look: PelmoraButton.Quiet
                objectName: "changeEmailButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Use a different email")
                enabled: !root.screenState.busy
                onClicked: root.screenState.changeEmail()
            }
        }
    }

    FocusInView {
        flickable: root
    }
}
