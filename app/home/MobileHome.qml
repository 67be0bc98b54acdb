pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Home
import Pelmora.Ui

// The mobile home page: the search bar, then the connect card, the recents, and the protection
// score, in a column at most 480 wide.
PelmoraBackground {
    id: page

    required property HomeScreenState state
    readonly property HomeLook look: state.look
    readonly property real columnWidth: Math.min(width - 2 * Units.spacingL, HomeMetrics.mobileMaxWidth)

    objectName: "mobileHome"

    HomeTap {
        id: searchBar
        objectName: "mobileSearchBar"
        anchors.top: parent.top
        anchors.topMargin: Units.spacingL
        anchors.horizontalCenter: parent.horizontalCenter
        width: page.columnWidth
        height: HomeMetrics.searchBarHeight
        name: qsTr("Search all locations")
        focusRadius: Units.radiusField
        onClicked: page.state.openLocations()

        Rectangle {
            anchors.fill: parent
            radius: Units.radiusField
            color: Theme.card
            border.width: Theme.glassBorderWidth
            border.color: Theme.hairline
        }

        Row {
            anchors.left: parent.left
            anchors.leftMargin: Units.spacingL
            anchors.verticalCenter: parent.verticalCenter
            spacing: Units.spacingS

            Icon {
                glyph: Icons.search
                size: Units.iconMedium
                tone: Theme.textMuted
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: searchBar.name
                color: Theme.textMuted
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontBody
            }
        }
    }

    ScrollView {
        id: homeScroll
        objectName: "mobileHomeScroll"
        // A focus scope: the keyboard goes in to the card's button.
        focus: true
        anchors.top: searchBar.bottom
        anchors.topMargin: Units.spacingL
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: availableWidth

        FocusInView {
            flickable: homeScroll.contentItem
        }

        Column {
            x: (parent.width - width) / 2
            width: page.columnWidth
            spacing: Units.spacingL
            bottomPadding: Units.spacingXxl

            ConnectCard {
                width: parent.width
                state: page.state
            }

            Item {
                width: parent.width
                height: Units.controlHeight - Units.spacingM

                SectionTitle {
                    objectName: "recentsTitle"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.look.recentsTitle
                }

                HomeTap {
                    id: allLocations
                    objectName: "allLocations"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: allRow.implicitWidth + Units.spacingS
                    height: parent.height
                    name: qsTr("All locations")
                    onClicked: page.state.openLocations()

                    Row {
                        id: allRow
                        anchors.centerIn: parent

                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: allLocations.name
                            color: Theme.secondaryBlue
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            font.weight: Font.DemiBold
                        }

                        Icon {
                            anchors.verticalCenter: parent.verticalCenter
                            glyph: Icons.chevronRight
                            size: Units.iconSmall
                            tone: Theme.secondaryBlue
                        }
                    }
                }
            }

            ListView {
                objectName: "recentCards"
                width: parent.width
                height: HomeMetrics.recentsRowHeight
                orientation: ListView.Horizontal
                spacing: HomeMetrics.recentGap
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                model: page.look.recentCards

                delegate: HomeTap {
                    id: card
                    required property var modelData
                    objectName: "recentCard_" + modelData.code
                    width: HomeMetrics.recentCardWidth
                    height: HomeMetrics.recentsRowHeight
                    name: modelData.name
                    focusRadius: Units.radiusCard - 6
                    // Checkable (Qt then hands a reader a check box), the selected one checked;
                    // read with its subtitle.
                    checkable: true
                    checked: modelData.selected
                    Accessible.description: modelData.subtitle
                    onClicked: {
                        card.checked = Qt.binding(() => card.modelData.selected)
                        page.state.connection.switchLocation(card.modelData.code)
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: Units.radiusCard - 6
                        color: Theme.card
                        border.width: card.modelData.selected ? 1 : Theme.glassBorderWidth
                        border.color: card.modelData.selected ? Theme.withOpacity(Theme.primary, 0.5) : Theme.hairline
                    }

                    Column {
                        anchors.fill: parent
                        anchors.margins: Units.spacingM
                        spacing: Units.spacingXs

                        Text {
                            text: card.modelData.flag
                            font.pixelSize: Units.fontDisplay
                        }

                        Text {
                            width: parent.width
                            text: card.modelData.name
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontSmall
                            font.weight: Font.DemiBold
                            wrapMode: Text.WordWrap
                        }

                        Text {
                            width: parent.width
                            text: card.modelData.subtitle
                            color: Theme.textMuted
                            font.family: Theme.fontFamily
                            font.pixelSize: Units.fontFootnote
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            SectionTitle {
                text: qsTr("Your protection")
            }

            ScoreCard {
                width: parent.width
                state: page.state
            }
        }
    }
}
