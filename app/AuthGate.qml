import QtQuick
import Pelmora

// Bottom page of the navigator: the home screen while signed in, else the sign-in screen,
// cross-faded by key. Pages pushed above it are not touched.
FocusScope {
    id: gate
    objectName: "authGate"

    readonly property alias state: gateState
    readonly property Item homeScreen: homeLoader.item
    readonly property Item authScreen: authLoader.item

    AuthGateState {
        id: gateState
    }

    component FadingScreen: Loader {
        required property string key
        readonly property bool current: gateState.currentKey === key
        anchors.fill: parent
        // The keyboard goes to the screen being shown.
        focus: current
        // The outgoing screen stays until it has faded out, then it is released.
        active: current || opacity > 0
        opacity: current ? 1 : 0
        z: current ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: gateState.fadeDuration
                easing: Theme.easing
            }
        }
    }

    FadingScreen {
        id: homeLoader
        objectName: "homeLoader"
        key: "home"
        source: gateState.homeSource
    }

    FadingScreen {
        id: authLoader
        objectName: "authLoader"
        key: "auth"
        source: gateState.authSource
    }

    Component.onCompleted: gateState.start()
}
