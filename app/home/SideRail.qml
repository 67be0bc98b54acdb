pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Home
import Pelmora.Ui

// The desktop side rail: the logo mark, one button per destination and the settings button.
Rectangle {
    id: rail

    required property HomeNavigation navigation
    signal settingsRequested()

    objectName: "sideRail"
    implicitWidth: HomeMetrics.railWidth
    color: Theme.withOpacity(Theme.onSecondary, 0.32)

    Rectangle {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: Theme.hairlineWidth
        color: Theme.hairline
    }

    Column {
        anchors.top: parent.top
        anchors.topMargin: HomeMetrics.railTopGap
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Units.spacingXxl

        Image {
            objectName: "logoMark"
            anchors.horizontalCenter: parent.horizontalCenter
            width: HomeMetrics.railLogo
            height: HomeMetrics.railLogo
            source: "qrc:/qt/qml/Pelmora/assets/brand/pelmora_badge.png"
            sourceSize.width: 2 * HomeMetrics.railLogo
            sourceSize.height: 2 * HomeMetrics.railLogo
            smooth: true
            mipmap: true
            fillMode: Image.PreserveAspectFit
            Accessible.ignored: true
        }

        Column {
            anchors.left: parent.left
            anchors.right: parent.right

            Repeater {
                model: rail.navigation.destinations

                delegate: Item {
                    id: slot
                    required property var modelData
                    readonly property int dest: modelData.dest
                    readonly property bool selected: rail.navigation.dest === dest

                    width: parent ? parent.width : 0
                    height: HomeMetrics.railButtonHeight + 2 * HomeMetrics.railButtonMarginV

                    HomeTap {
                        id: button
                        objectName: "railButton" + slot.dest
                        anchors.fill: parent
                        anchors.leftMargin: Units.spacingM
                        anchors.rightMargin: Units.spacingM
                        anchors.topMargin: HomeMetrics.railButtonMarginV
                        anchors.bottomMargin: HomeMetrics.railButtonMarginV
                        name: slot.modelData.label
                        checkable: false
                        checked: slot.selected
                        Accessible.checkable: true
                        Accessible.checked: slot.selected
                        onClicked: rail.navigation.selectDest(slot.dest)

                        PelmoraToolTip {
                            visible: button.hovered
                            delay: HomeMetrics.tooltipDelayMs
                            text: slot.modelData.label
                        }

                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: -3
                            radius: 15
                            color: Theme.withOpacity(Theme.primary, 0.12)
                            opacity: slot.selected ? 1 : 0
                            Behavior on opacity {
                                NumberAnimation { duration: HomeMetrics.selectionMs; easing: Theme.easing }
                            }
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: Units.radiusMedium
                            color: button.hovered && !slot.selected ? Theme.faintFill : "transparent"
                            border.width: slot.selected ? 1 : 0
                            border.color: Theme.withOpacity(Theme.primary, 0.45)
                            gradient: slot.selected ? selectedFill : null

                            Behavior on color {
                                ColorAnimation { duration: HomeMetrics.selectionMs; easing: Theme.easing }
                            }

                            Gradient {
                                id: selectedFill
                                GradientStop { position: 0; color: Theme.withOpacity(Theme.primary, 0.32) }
                                GradientStop { position: 1; color: Theme.withOpacity(Theme.deepBlue, 0.18) }
                            }
                        }

                        Icon {
                            anchors.centerIn: parent
                            glyph: [Icons.globe, Icons.shield, Icons.travelExplore, Icons.bugReport, Icons.apps][slot.dest]
                            size: Units.iconLarge
                            tone: slot.selected ? Theme.onPrimary : button.hovered ? Theme.textPrimary : Theme.textSecondary
                            Behavior on tone {
                                ColorAnimation { duration: HomeMetrics.selectionMs; easing: Theme.easing }
                            }
                        }
                    }
                }
            }
        }
    }

    HomeTap {
        id: settingsButton
        objectName: "railSettings"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Units.spacingM
        width: HomeMetrics.railButtonHeight
        height: HomeMetrics.railButtonHeight
        name: qsTr("Settings")
        onClicked: rail.settingsRequested()

        Rectangle {
            anchors.fill: parent
            radius: Units.radiusMedium
            color: settingsButton.hovered ? Theme.faintFill : "transparent"
        }

        Icon {
            anchors.centerIn: parent
            glyph: Icons.settings
            size: Units.iconLarge
            tone: settingsButton.hovered ? Theme.textPrimary : Theme.textMuted
        }
    }
}
