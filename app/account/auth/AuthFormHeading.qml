import QtQuick
import Pelmora.Ui

// Large centred title with a grey subtitle under it.
Column {
    id: root

    property string title
    property string subtitle
    property alias titleItem: titleText
    property alias subtitleItem: subtitleText

    spacing: 10

    Text {
        id: titleText
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.title
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontHero
        font.weight: Font.Bold
        font.letterSpacing: -0.4
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        id: subtitleText
        width: root.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.subtitle
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontLabel
        lineHeight: 1.2
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}
