import QtQuick
import Pelmora

// A route's screen shown inside another screen (a rail destination, a tab): made once with its
// own state and kept alive while hidden.
FocusScope {
    id: view

    required property int route
    property var args: ({})
    readonly property Item screen: loader.item as Item
    readonly property QtObject screenState: holder.state

    QtObject {
        id: holder
        property QtObject state: null
    }

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
    }

    Component.onCompleted: {
        holder.state = Navigator.makeState(view.route, view.args, view)
        const properties = Object.assign({}, view.args)
        if (holder.state)
            properties.screenState = holder.state
        if (Navigator.embeddable(view.route))
            properties.embedded = true
        if (!Navigator.built(view.route))
            properties.label = Navigator.label(view.route)
        loader.setSource(Navigator.source(view.route), properties)
    }
}
