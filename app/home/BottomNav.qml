pragma ComponentBehavior: Bound
import QtQuick
import Pelmora.Ui

// The mobile shell's bottom bar: equal tabs with an icon in a pill, a label and an optional dot.
Rectangle {
    id: bar

    required property int current
    // [{glyph, label, dot (whether the dot shows), dotColor}]
    required property var items
    signal tapped(int index)

    objectName: "bottomNav"
    implicitHeight: HomeMetrics.bottomNavHeight
    color: Theme.pageBackground

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.hairlineWidth
        color: Theme.hairline
    }

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.items

            delegate: HomeTap {
                id: tab
                required property var modelData
                required property int index
                readonly property bool selected: bar.current === index

                objectName: "navTab" + index
                width: bar.width / bar.items.length
                height: bar.height
                name: modelData.label
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.selected: selected
                onClicked: bar.tapped(tab.index)

                Column {
                    anchors.centerIn: parent
                    spacing: 2

                    Rectangle {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 52
                        height: 28
                        radius: height / 2
                        color: tab.selected ? Theme.withOpacity(Theme.primary, 0.14) : "transparent"
                        Behavior on color {
                            ColorAnimation { duration: HomeMetrics.selectionMs; easing: Theme.easing }
                        }

                        Icon {
                            id: tabIcon
                            anchors.centerIn: parent
                            glyph: tab.modelData.glyph
                            size: Units.iconLarge
                            tone: tab.selected ? Theme.brightBlue : Theme.textMuted
                        }

                        Rectangle {
                            objectName: "navDot" + tab.index
                            visible: tab.modelData.dot
                            width: HomeMetrics.dot + 2 * HomeMetrics.dotRing
                            height: width
                            radius: width / 2
                            x: tabIcon.x + tabIcon.width - width / 2 + 3 - HomeMetrics.dotRing
                            y: tabIcon.y - 2 - HomeMetrics.dotRing
                            color: tab.modelData.dotColor
                            border.width: HomeMetrics.dotRing
                            border.color: Theme.pageBackground
                        }
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: tab.modelData.label
                        color: tab.selected ? Theme.brightBlue : Theme.textMuted
                        font.family: Theme.fontFamily
                        font.pixelSize: Units.fontCaption
                        font.weight: tab.selected ? Font.DemiBold : Font.Medium
                    }
                }
            }
        }
    }
}
