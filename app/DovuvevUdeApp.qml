import QtQuick
import QtQuick.Controls
import Pelmora
import Pelmora.Ui
import Pelmora.Navigation
import Pelmora.Platform

// The app root: title, theme, locale and the root navigator with the AuthGate at its bottom.
ApplicationWindow {
    id: app
    objectName: "appRoot"

    readonly property alias navigator: navigator

    title: AppRoot.title
    color: Theme.pageBackground
    font.family: Theme.fontFamily
    Behavior on color {
        ColorAnimation {
            duration: Theme.themeAnimationMs
        }
    }

    // Dragging any bare background moves the window.
    WindowDragArea {
        anchors.fill: parent
        z: -1
    }

    PelmoraNavigator {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        focus: true
        initialItem: AuthGate {}
    }

    // The window's one file picker, snack bar and dialog hosts, above every page.
    FilePickerHost {}

    SnackBarHost {}

    DialogHost {}
}
