import QtQuick
import Pelmora
import Pelmora.Ui
import Pelmora.Navigation

// Bottom page of the navigator: the home screen while signed in, else the sign-in screen,
// cross-faded by key. Pages pushed above it are not touched.
FocusScope {
    id: gate
    objectName: "authGate"

    readonly property alias state: gateState
    readonly property Item homeScreen: homeLoader.screen
    readonly property Item authScreen: authLoader.screen

    AuthGateState {
        id: gateState
    }

    component FadingScreen: Loader {
        id: fading
        required property string key
        required property int route
        required property AuthGateState gateState
        readonly property bool current: gateState.currentKey === key
        readonly property Item screen: item ? (item as RouteView).screen : null
        anchors.fill: parent
        // The keyboard goes to the screen being shown.
        focus: current
        // The outgoing screen stays until it has faded out, then it is released.
        active: current || opacity > 0
        opacity: current ? 1 : 0
        z: current ? 1 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: fading.gateState.fadeDuration
                easing: Theme.easing
            }
        }
        // The route is given once; the loader makes the screen again with it each time it returns.
        Component.onCompleted: setSource(Qt.resolvedUrl("Navigation/RouteView.qml"), {route: route, focus: true})
    }

    FadingScreen {
        id: homeLoader
        objectName: "homeLoader"
        key: "home"
        route: Route.Home
        gateState: gateState
    }

    FadingScreen {
        id: authLoader
        objectName: "authLoader"
        key: "auth"
        route: Route.Auth
        gateState: gateState
    }

    Component.onCompleted: gateState.start()
}
