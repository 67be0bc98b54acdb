import QtQuick
import Pelmora.Home
import Pelmora.Ui

// The home's connect buttons: blue to connect, dark to disconnect, a spinner while busy (keeping
// the look it came from). Pressing shrinks it a little; fill and border changes animate.
HomeTap {
    id: button

    required property HomeLook look
    required property bool connectedLook
    property string label
    property string glyph
    property bool glow: false
    readonly property bool busy: look.buttonState === "busy"

    enabled: !busy
    name: label
    focusRadius: Theme.buttonRadius
    implicitHeight: Units.controlHeight
    implicitWidth: content.implicitWidth + 2 * Units.spacingXxl
    scale: pressed ? 0.97 : 1
    Behavior on scale {
        NumberAnimation { duration: HomeMetrics.pressMs; easing.type: Easing.OutQuad }
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -6
        radius: Theme.buttonRadius + 6
        visible: button.glow && !button.connectedLook
        color: Theme.withOpacity(Theme.primary, 0.18)
    }

    Rectangle {
        objectName: "connectButtonFill"
        anchors.fill: parent
        radius: Theme.buttonRadius
        color: button.connectedLook ? Theme.raised : Theme.primary
        border.width: button.connectedLook ? Theme.hairlineWidth : 0
        border.color: Theme.hairline
        Behavior on color {
            ColorAnimation { duration: HomeMetrics.connectMs; easing: Theme.easing }
        }
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: Units.spacingS

        Spinner {
            // Its control says what it is; a part named "Busy" is noise to a reader.
            Accessible.ignored: true
            anchors.verticalCenter: parent.verticalCenter
            visible: button.busy
            running: button.busy
            size: Units.iconMedium
            tone: Theme.onPrimary
        }

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.busy && button.glyph.length > 0
            glyph: button.glyph
            tone: button.connectedLook ? Theme.textPrimary : Theme.onPrimary
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: text.length > 0
            text: button.label
            color: button.connectedLook ? Theme.textPrimary : Theme.onPrimary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.buttonLabelPixelSize
            font.weight: Font.DemiBold
            font.letterSpacing: Theme.buttonLabelLetterSpacing
        }
    }
}
