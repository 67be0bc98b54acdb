import QtQuick
import Pelmora.Ui

// One feature of the Dark Web card: icon, title, subtitle and a badge.
Rectangle {
    id: row

    property string glyph
    property string title
    property string subtitle
    property string badge
    property color badgeTone

    implicitHeight: Math.max(60, texts.implicitHeight + 2 * Units.spacingS)
    radius: Units.radiusMedium
    color: Theme.faintFill
    Accessible.role: Accessible.StaticText
    Accessible.name: title + ", " + badge

    Icon {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: Units.spacingM
        anchors.verticalCenter: parent.verticalCenter
        glyph: row.glyph
        tone: Theme.darkWebViolet
    }

    Column {
        id: texts
        anchors.left: icon.right
        anchors.leftMargin: Units.spacingM
        anchors.right: pill.left
        anchors.rightMargin: Units.spacingS
        anchors.verticalCenter: parent.verticalCenter

        Text {
            width: parent.width
            text: row.title
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontBody
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }

        Text {
            width: parent.width
            text: row.subtitle
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontFootnote
            wrapMode: Text.WordWrap
        }
    }

    PillBadge {
        id: pill
        anchors.right: parent.right
        anchors.rightMargin: Units.spacingM
        anchors.verticalCenter: parent.verticalCenter
        text: row.badge
        tone: row.badgeTone
    }
}
