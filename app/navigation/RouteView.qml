import QtQuick
import Pelmora.Navigation

// A route's screen shown inside another screen (a rail destination, a tab): made with its own
// state the first time it is wanted, and kept alive while hidden after that.
FocusScope {
    id: view

    required property int route
    property var args: ({})
    // A view nobody has asked for yet costs nothing: the window's first frame does not wait for it.
    property bool wanted: true
    readonly property Item screen: loader.item as Item
    readonly property QtObject screenState: holder.state

    QtObject {
        id: holder
        property QtObject state: null
        property bool made: false
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
    }

    function make() {
        if (holder.made || !view.wanted)
            return
        holder.made = true
        holder.state = Navigator.makeState(view.route, view.args, view)
        // The keyboard goes into the screen shown, down to the control it names as its first.
        const properties = Object.assign({focus: true}, view.args)
        if (holder.state)
            properties.screenState = holder.state
        if (Navigator.embeddable(view.route))
            properties.embedded = true
        if (!Navigator.built(view.route))
            properties.label = Navigator.label(view.route)
        loader.setSource(Navigator.source(view.route), properties)
    }

    onWantedChanged: view.make()
    Component.onCompleted: view.make()
}
