import QtQuick
import Pelmora.Account
import Pelmora.Ui

// One intro page: illustration, title and text, laid out from the height the pager gives it.
Item {
    id: pane

    property string title
    property string text
    property string icon

    readonly property bool roomy: height >= 360
    readonly property real illustrationSize: Math.max(96, Math.min(168, 0.34 * height))

    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(pane.width - 48, 520)

        OnboardIllustration {
            objectName: "onboardIllustration"
            anchors.horizontalCenter: parent.horizontalCenter
            size: pane.illustrationSize
            icon: pane.icon
        }

        Item { objectName: "onboardGap"; width: 1; height: pane.roomy ? 34 : 20 }

        Text {
            objectName: "onboardTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: pane.title
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: pane.roomy ? 30 : 24
            font.weight: Font.Bold
            font.letterSpacing: -0.4
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Item { width: 1; height: 12 }

        Text {
            objectName: "onboardText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: pane.text
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontLabel
            lineHeight: 1.25
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
