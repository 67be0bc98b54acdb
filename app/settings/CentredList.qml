import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// A screen's single scrolling list: its content centred and at most `maxWidth` wide. The row
// that takes the keyboard is scrolled into view.
Flickable {
    id: list

    property real maxWidth: 560
    default property alias content: column.data

    contentHeight: column.implicitHeight + 2 * Units.spacingXxl
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    function reveal(item: Item) {
        let ancestor = item
        while (ancestor && ancestor !== column)
            ancestor = ancestor.parent
        if (!ancestor)
            return
        const top = item.mapToItem(column, 0, 0).y + column.y
        const bottom = top + item.height
        if (top < list.contentY)
            list.contentY = Math.max(0, top - Units.spacingM)
        else if (bottom > list.contentY + list.height)
            list.contentY = Math.min(list.contentHeight - list.height, bottom - list.height + Units.spacingM)
    }

    Connections {
        target: list.Window.window
        function onActiveFocusItemChanged() {
            const focused = list.Window.activeFocusItem
            if (focused)
                list.reveal(focused)
        }
    }

    Column {
        id: column
        width: Math.min(list.maxWidth, list.width - 2 * Units.spacingXl)
        x: (list.width - width) / 2
        y: Units.spacingXxl
        spacing: Units.spacingXl
    }

    FocusInView {
        flickable: list
    }
}
