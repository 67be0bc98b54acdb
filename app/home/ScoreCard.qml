pragma ComponentBehavior: Bound
import QtQuick
import Pelmora.Home
import Pelmora.Ui

// The protection score card: the ring with the number, the band and tagline, and one row per
// layer still off.
PelmoraGlass {
    id: card

    required property HomeScreenState state
    readonly property var score: state.look.score

    objectName: "scoreCard"
    padding: Units.spacingL

    Column {
        width: parent.width
        spacing: Units.spacingM

        Row {
            spacing: Units.spacingL

            Item {
                width: HomeMetrics.ring
                height: HomeMetrics.ring

                ScoreRing {
                    id: ring
                    objectName: "scoreRing"
                    anchors.fill: parent
                    color: card.score.bandColor
                    // Starts empty and follows the target from wherever it is.
                    progress: 0
                    Behavior on progress {
                        NumberAnimation { duration: HomeMetrics.ringMs; easing: Theme.easing }
                    }
                    Component.onCompleted: progress = Qt.binding(() => card.score.fraction)
                }

                Column {
                    anchors.centerIn: parent

                    Text {
                        objectName: "scoreNumber"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: card.score.numberText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: card.score.numberPixelSize
                        font.weight: Font.ExtraBold
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text + "%"
                    }

                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: "%"
                        color: Theme.textMuted
                        font.family: Theme.fontFamily
                        font.pixelSize: Units.fontCaption
                        Accessible.ignored: true
                    }
                }
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: card.width - 2 * card.padding - HomeMetrics.ring - Units.spacingL
                spacing: Units.spacingXs

                Text {
                    objectName: "scoreBand"
                    text: card.score.band
                    color: card.score.bandColor
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontSubhead
                    font.weight: Font.Bold
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Text {
                    objectName: "scoreTagline"
                    width: parent.width
                    text: card.score.tagline
                    wrapMode: Text.WordWrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontSmall
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }

        Rectangle {
            visible: card.score.offLayers.length > 0
            width: card.width - 2 * card.padding
            height: Theme.hairlineWidth
            color: Theme.hairline
        }

        Repeater {
            model: card.score.offLayers

            delegate: HomeTap {
                id: nudge
                required property var modelData
                objectName: "nudge_" + modelData.id
                width: card.width - 2 * card.padding
                height: Units.controlHeight
                name: modelData.action
                onClicked: card.state.activateLayer(nudge.modelData.id)

                Icon {
                    id: layerIcon
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: nudge.modelData.glyph
                    tone: Theme.textSecondary
                }

                Text {
                    anchors.left: layerIcon.right
                    anchors.leftMargin: Units.spacingM
                    anchors.right: gain.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: nudge.modelData.action
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontBody
                    elide: Text.ElideRight
                }

                Text {
                    id: gain
                    objectName: "nudgeGain_" + nudge.modelData.id
                    anchors.right: chevron.left
                    anchors.rightMargin: Units.spacingS
                    anchors.verticalCenter: parent.verticalCenter
                    text: nudge.modelData.gain
                    color: Theme.brightBlue
                    font.family: Theme.fontFamily
                    font.pixelSize: Units.fontSmall
                    font.weight: Font.DemiBold
                }

                Icon {
                    id: chevron
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: Icons.chevronRight
                    size: Units.iconSmall
                    tone: Theme.textMuted
                }
            }
        }
    }
}
