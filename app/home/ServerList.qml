pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Home
import Pelmora.Ui

// The desktop panel of locations: the search look-alike, "Available now" rows that select a
// location, and the "Coming soon" rows that do nothing.
PelmoraGlass {
    id: panel

    required property HomeScreenState state

    padding: Units.spacingM

    Item {
        anchors.fill: parent

        Rectangle {
            id: searchLook
            objectName: "serverSearchLook"
            anchors.left: parent.left
            anchors.right: parent.right
            height: HomeMetrics.searchLookHeight
            radius: Units.radiusMedium
            color: Theme.faintFill
            border.width: Theme.hairlineWidth
            border.color: Theme.hairline

            Row {
                anchors.left: parent.left
                anchors.leftMargin: Units.spacingM
                anchors.verticalCenter: parent.verticalCenter
                spacing: Units.spacingS

                Icon {
                    glyph: Icons.search
                    size: Units.iconSmall
                    tone: Theme.textMuted
                }

                Text {
                    text: qsTr("Countries, cities, or servers")
                    color: Theme.textMuted
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontSmall
                    Accessible.ignored: true
                }
            }
        }

        ScrollView {
            id: serverScroll
            objectName: "serverListScroll"
            anchors.top: searchLook.bottom
            anchors.topMargin: Units.spacingM
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            contentWidth: availableWidth

            FocusInView {
                flickable: serverScroll.contentItem
            }

            Column {
                width: parent.width
                spacing: Units.spacingXs

                SectionLabel {
                    text: qsTr("Available now")
                    bottomPadding: Units.spacingXs
                }

                Repeater {
                    model: panel.state.look.serverRows

                    delegate: HomeTap {
                        id: row
                        required property var modelData
                        readonly property bool selected: modelData.selected

                        objectName: "serverRow_" + modelData.code
                        width: parent ? parent.width : 0
                        height: HomeMetrics.serverRowHeight
                        name: modelData.name
                        // Checkable (Qt then hands a reader a check box), the selected one
                        // checked; read with its subtitle.
                        checkable: true
                        checked: selected
                        Accessible.description: modelData.subtitle
                        onClicked: {
                            row.checked = Qt.binding(() => row.selected)
                            panel.state.connection.selectServer(row.modelData.code)
                        }

                        Rectangle {
                            anchors.fill: parent
                            radius: Units.radiusMedium
                            color: row.selected ? Theme.withOpacity(Theme.primary, 0.14)
                                 : row.hovered ? Theme.faintFill : "transparent"
                            border.width: row.selected ? 1 : 0
                            border.color: Theme.withOpacity(Theme.primary, 0.5)
                        }

                        Text {
                            id: flag
                            anchors.left: parent.left
                            anchors.leftMargin: Units.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.flag
                            font.pixelSize: Units.fontTitleLarge
                            Accessible.ignored: true
                        }

                        Column {
                            anchors.left: flag.right
                            anchors.leftMargin: Units.spacingM
                            anchors.right: mark.left
                            anchors.rightMargin: Units.spacingS
                            anchors.verticalCenter: parent.verticalCenter

                            Text {
                                width: parent.width
                                text: row.modelData.name
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: Units.fontBody
                                font.weight: Font.DemiBold
                                elide: Text.ElideRight
                            }

                            Text {
                                width: parent.width
                                text: row.modelData.subtitle
                                color: Theme.textMuted
                                font.family: Theme.fontFamily
                                font.pixelSize: Units.fontFootnote
                                elide: Text.ElideRight
                            }
                        }

                        Icon {
                            id: mark
                            anchors.right: parent.right
                            anchors.rightMargin: Units.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: row.selected ? Icons.checkCircle : Icons.chevronRight
                            size: Units.iconMedium
                            tone: row.selected ? Theme.brightBlue : Theme.textMuted
                        }
                    }
                }

                SectionLabel {
                    text: qsTr("Coming soon")
                    topPadding: Units.spacingM
                    bottomPadding: Units.spacingXs
                }

                Repeater {
                    model: panel.state.look.comingSoonRows

                    delegate: Item {
                        id: soonRow
                        required property var modelData

                        width: parent ? parent.width : 0
                        height: HomeMetrics.serverRowHeight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: modelData.name

                        Text {
                            id: soonFlag
                            anchors.left: parent.left
                            anchors.leftMargin: Units.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            text: soonRow.modelData.flag
                            opacity: 0.5
                            font.pixelSize: Units.fontTitleLarge
                        }

                        Text {
                            anchors.left: soonFlag.right
                            anchors.leftMargin: Units.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            text: soonRow.modelData.name
                            color: Theme.textMuted
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontBody
                        }

                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: Units.spacingM
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Soon")
                            color: Theme.textFaint
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontFootnote
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
