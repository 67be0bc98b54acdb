import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Account
import Pelmora.Ui

// The introduction: brand row, a pager of three pages, page dots, the sign-in link and the data note.
Item {
    id: root

    required property AuthScreenState screenState

    AuthBrandRow {
        id: brand
        anchors.top: parent.top
        anchors.topMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
    }

    SwipeView {
        id: pager
        objectName: "introPager"
        anchors { top: brand.bottom; topMargin: 12; left: parent.left; right: parent.right; bottom: footer.top }
        clip: true
        focusPolicy: Qt.NoFocus
        // The dots are the keyboard's and the reader's way between the pages.
        activeFocusOnTab: false
        Accessible.name: qsTr("Introduction")
        currentIndex: root.screenState.page
        onCurrentIndexChanged: root.screenState.page = currentIndex

        OnboardPane {
            id: privatePane
            title: qsTr("Private. Fast. Yours.")
            text: qsTr("A fast, secure tunnel between you and the internet. We never log what you do — your activity stays yours.")
            icon: Icons.lock
        }
        OnboardPane {
            id: threatPane
            title: qsTr("Threat Protection")
            text: qsTr("Blocks ads, trackers, malware and scam sites the moment you connect — across every app.")
            icon: Icons.shieldCheck
        }
        OnboardPane {
            id: monitorPane
            title: qsTr("Dark Web Monitor")
            text: qsTr("Find out the second one of your passwords shows up in a real-world data breach.")
            icon: "\uf04e"
        }
    }

    Column {
        id: footer
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(root.width - 48, 420)
        spacing: 18

        AuthPageDots {
            objectName: "pageDots"
            anchors.horizontalCenter: parent.horizontalCenter
            count: root.screenState.pageCount
            current: root.screenState.page
            names: [privatePane.title, threatPane.title, monitorPane.title]
            onPicked: (index) => root.screenState.page = index
        }

        ErrorBanner {
            objectName: "introErrorBanner"
            width: parent.width
            visible: root.screenState.error.length > 0
            message: root.screenState.error
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Have an account? ")
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontLabel
            }

            PelmoraButton {
                look: PelmoraButton.Text
                objectName: "signInLink"
                anchors.verticalCenter: parent.verticalCenter
                horizontalPadding: 4
                text: qsTr("Sign In")
                enabled: !root.screenState.busy
                onClicked: root.screenState.goToSignIn()
            }
        }

        Column {
            width: parent.width
            spacing: 2

            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTr("We never log your browsing, traffic, or DNS queries.")
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontFootnote
            }

            PelmoraButton {
                look: PelmoraButton.Quiet
                objectName: "privacyLink"
                anchors.horizontalCenter: parent.horizontalCenter
                font.pixelSize: Units.fontFootnote
                font.underline: true
                verticalPadding: 4
                text: qsTr("Privacy Policy")
                onClicked: root.screenState.openPrivacyPolicy()
            }
        }
    }
}
