pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Vpn
import Pelmora.Ui

// The locations page: a search row, then the matching locations in two groups, or the empty state.
FocusScope {
    id: page

    required property LocationsScreenState screenState
    // The page's argument, also given to its state (which marks that row).
    property string currentCode

    objectName: "locationsScreen"

    // One small rounded label per use case, 5 apart across and 4 apart down.
    component Chips: Flow {
        id: chips
        required property var useCases
        spacing: Units.spacingXs

        Repeater {
            model: chips.useCases

            delegate: Item {
                id: chip
                required property string modelData
                width: chipBox.width + 1
                height: chipBox.height

                Rectangle {
                    id: chipBox
                    width: chipText.implicitWidth + 2 * Units.spacingS
                    height: chipText.implicitHeight + Units.spacingXs
                    radius: height / 2
                    color: Theme.faintFill
                    border.width: Theme.hairlineWidth
                    border.color: Theme.hairline

                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.modelData
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: Units.fontMicro
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }

    component Divider: Rectangle {
        x: HomeMetrics.dividerInset
        width: parent ? parent.width - HomeMetrics.dividerInset : 0
        height: Theme.hairlineWidth
        color: Theme.hairline
    }

    PelmoraBackground {
        anchors.fill: parent

        Item {
            id: column
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.topMargin: Units.spacingL
            width: Math.min(parent.width - 2 * Units.spacingL, HomeMetrics.locationsMaxWidth)

            Row {
                id: searchRow
                width: parent.width
                height: Units.fieldHeight
                spacing: Units.spacingS

                BackButton {
                    objectName: "locationsBack"
                    anchors.verticalCenter: parent.verticalCenter
                    side: Units.fieldHeight - Units.spacingXs
                    onClicked: page.screenState.back()
                }

                Rectangle {
                    width: parent.width - x
                    height: parent.height
                    radius: Units.radiusField
                    color: Theme.card

                    Icon {
                        id: searchIcon
                        anchors.left: parent.left
                        anchors.leftMargin: Units.spacingM
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: Icons.search
                        tone: Theme.textMuted
                    }

                    TextField {
                        id: field
                        objectName: "locationsSearchField"
                        anchors.left: searchIcon.right
                        anchors.right: clear.visible ? clear.left : parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        focus: true
                        activeFocusOnTab: true
                        text: page.screenState.query
                        placeholderText: qsTr("Search all locations")
                        placeholderTextColor: Theme.textMuted
                        color: Theme.textPrimary
                        selectionColor: Theme.withOpacity(Theme.primary, 0.45)
                        font.family: Theme.fontFamily
                        font.pixelSize: Units.fontLabel
                        background: null
                        Accessible.role: Accessible.EditableText
                        Accessible.name: placeholderText
                        onTextEdited: page.screenState.query = text
                    }

                    IconButton {
                        id: clear
                        objectName: "locationsClear"
                        anchors.right: parent.right
                        anchors.rightMargin: Units.spacingXs
                        anchors.verticalCenter: parent.verticalCenter
                        visible: page.screenState.query.length > 0
                        glyph: Icons.close
                        name: qsTr("Clear")
                        onClicked: {
                            page.screenState.query = ""
                            field.forceActiveFocus()
                        }
                    }
                }
            }

            ScrollView {
                id: locationsScroll
                objectName: "locationsList"
                anchors.top: searchRow.bottom
                anchors.topMargin: Units.spacingL
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                visible: !page.screenState.isEmpty
                clip: true
                contentWidth: availableWidth

                FocusInView {
                    flickable: locationsScroll.contentItem
                }

                Column {
                    width: column.width
                    spacing: Units.spacingS
                    bottomPadding: Units.spacingXxl

                    SectionLabel {
                        objectName: "availableLabel"
                        visible: page.screenState.available.length > 0
                        text: page.screenState.availableTitle
                    }

                    PelmoraGlass {
                        visible: page.screenState.available.length > 0
                        width: parent.width
                        padding: 0

                        Column {
                            Repeater {
                                model: page.screenState.available

                                delegate: Column {
                                    id: entry
                                    required property var modelData
                                    required property int index
                                    width: column.width

                                    Divider {
                                        visible: entry.index > 0
                                    }

                                    HomeTap {
                                        id: row
                                        objectName: "locationRow_" + entry.modelData.code
                                        width: parent.width
                                        height: rowBody.implicitHeight + 2 * Units.spacingM
                                        name: entry.modelData.name
                                        // Checkable (Qt then hands a reader a check box), the
                                        // current one checked; read with its tag.
                                        checkable: true
                                        checked: entry.modelData.current
                                        Accessible.description: entry.modelData.tag
                                        onClicked: {
                                            row.checked = Qt.binding(() => entry.modelData.current)
                                            page.screenState.pick(entry.modelData.code)
                                        }

                                        Rectangle {
                                            anchors.fill: parent
                                            color: row.hovered ? Theme.faintFill : "transparent"
                                            radius: Units.radiusMedium
                                        }

                                        Text {
                                            id: rowFlag
                                            anchors.left: parent.left
                                            anchors.leftMargin: Units.spacingL
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: entry.modelData.flag
                                            font.pixelSize: Units.fontTitleLarge
                                        }

                                        Column {
                                            id: rowBody
                                            x: HomeMetrics.dividerInset
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: parent.width - x - Units.spacingHuge - Units.spacingL
                                            spacing: Units.spacingXs

                                            Text {
                                                width: parent.width
                                                text: entry.modelData.name
                                                color: Theme.textPrimary
                                                font.family: Theme.fontFamily
                                                font.pixelSize: Units.fontLabel
                                                font.weight: Font.DemiBold
                                                elide: Text.ElideRight
                                            }

                                            Text {
                                                visible: text.length > 0
                                                text: entry.modelData.tag
                                                color: Theme.textMuted
                                                font.family: Theme.fontFamily
                                                font.pixelSize: Units.fontFootnote
                                            }

                                            Chips {
                                                width: parent.width
                                                visible: entry.modelData.useCases.length > 0
                                                useCases: entry.modelData.useCases
                                            }
                                        }

                                        Icon {
                                            anchors.right: parent.right
                                            anchors.rightMargin: Units.spacingL
                                            anchors.verticalCenter: parent.verticalCenter
                                            glyph: entry.modelData.current ? Icons.checkCircle : Icons.chevronRight
                                            tone: entry.modelData.current ? Theme.primary : Theme.textMuted
                                        }
                                    }
                                }
                            }
                        }
                    }

                    Item {
                        visible: page.screenState.available.length > 0 && page.screenState.comingSoon.length > 0
                        width: 1
                        height: Units.spacingS
                    }

                    SectionLabel {
                        objectName: "comingSoonLabel"
                        visible: page.screenState.comingSoon.length > 0
                        text: page.screenState.comingSoonTitle
                    }

                    PelmoraGlass {
                        visible: page.screenState.comingSoon.length > 0
                        width: parent.width
                        padding: 0

                        Column {
                            Repeater {
                                model: page.screenState.comingSoon

                                delegate: Column {
                                    id: soon
                                    required property var modelData
                                    required property int index
                                    width: column.width

                                    Divider {
                                        visible: soon.index > 0
                                    }

                                    Item {
                                        objectName: "comingSoonRow_" + soon.modelData.code
                                        width: parent.width
                                        height: soonBody.implicitHeight + 2 * Units.spacingM
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: soon.modelData.name

                                        Text {
                                            anchors.left: parent.left
                                            anchors.leftMargin: Units.spacingL
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: soon.modelData.flag
                                            opacity: HomeMetrics.comingSoonOpacity
                                            font.pixelSize: Units.fontTitleLarge
                                        }

                                        // The flag and name dimmed; chips and badge at 55 % could not be read.
                                        Column {
                                            id: soonBody
                                            x: HomeMetrics.dividerInset
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: parent.width - x - Units.spacingHuge - Units.spacingXxl
                                            spacing: Units.spacingXs

                                            Text {
                                                text: soon.modelData.name
                                                opacity: HomeMetrics.comingSoonOpacity
                                                color: Theme.textPrimary
                                                font.family: Theme.fontFamily
                                                font.pixelSize: Units.fontLabel
                                                font.weight: Font.DemiBold
                                            }

                                            Chips {
                                                width: parent.width
                                                useCases: soon.modelData.useCases
                                            }
                                        }

                                        SoonBadge {
                                            anchors.right: parent.right
                                            anchors.rightMargin: Units.spacingL
                                            anchors.verticalCenter: parent.verticalCenter
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }

            Column {
                objectName: "locationsEmpty"
                anchors.centerIn: parent
                width: parent.width
                visible: page.screenState.isEmpty
                spacing: Units.spacingM

                Icon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    glyph: Icons.searchOff
                    size: Units.iconHuge + Units.spacingL
                    tone: Theme.textMuted
                }

                Text {
                    objectName: "locationsEmptyText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: page.screenState.emptyText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontBody
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
