import QtQuick
import Pelmora.Ui

// One watched address: its envelope, the address on one line and its state under it, and a small
// green dot while it is being watched without a breach.
Item {
    id: row

    property string address
    property string line
    property color lineTone: Theme.textMuted
    property string glyph
    property color glyphTone: Theme.textMuted
    property bool watching: false

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(Units.controlHeight + Units.spacingL, texts.implicitHeight + 2 * Units.spacingM)
    Accessible.role: Accessible.StaticText
    Accessible.name: row.address
    Accessible.description: row.line

    Icon {
        id: mark
        anchors.left: parent.left
        anchors.leftMargin: Units.spacingL
        anchors.verticalCenter: parent.verticalCenter
        glyph: row.glyph
        size: Units.iconMedium
        tone: row.glyphTone
    }

    Column {
        id: texts
        anchors.left: mark.right
        anchors.leftMargin: Units.spacingM
        anchors.right: dot.left
        anchors.rightMargin: Units.spacingM
        anchors.verticalCenter: parent.verticalCenter
        spacing: Units.spacingXs / 2

        Text {
            objectName: "emailAddress"
            readonly property bool elidedOnPurpose: true
            width: parent.width
            text: row.address
            color: Theme.textPrimary
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontBody
            font.weight: Font.DemiBold
        }

        Text {
            objectName: "emailLine"
            width: parent.width
            text: row.line
            color: row.lineTone
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontFootnote
        }
    }

    Rectangle {
        id: dot
        objectName: "watchingDot"
        anchors.right: parent.right
        anchors.rightMargin: Units.spacingL
        anchors.verticalCenter: parent.verticalCenter
        visible: row.watching
        width: Units.spacingS
        height: Units.spacingS
        radius: width / 2
        color: Theme.statusGood
    }
}
