pragma ComponentBehavior: Bound

import QtQuick
import Pelmora.Ui

// Page dots of the intro pager: the current page is a wide accent bar. A screen reader meets a
// page tab list, each dot named by its page's title; its Press shows that page.
Row {
    id: root

    property int count: 3
    property int current: 0
    // The pages' titles, in order.
    property var names: []

    signal picked(int index)

    spacing: 6
    Accessible.role: Accessible.PageTabList

    Repeater {
        model: root.count
        delegate: Rectangle {
            required property int index
            readonly property bool active: index === root.current
            objectName: "pageDot" + index
            Accessible.role: Accessible.PageTab
            Accessible.name: root.names[index] ?? ""
            Accessible.selectable: true
            Accessible.selected: active
            Accessible.onPressAction: root.picked(index)
            width: active ? 22 : 6
            height: 6
            radius: 3
            color: active ? Theme.primary : Theme.withOpacity(Theme.onPrimary, 0.22)
            Behavior on width { NumberAnimation { duration: 320; easing: Theme.easing } }
            Behavior on color { ColorAnimation { duration: 320; easing: Theme.easing } }
        }
    }
}
