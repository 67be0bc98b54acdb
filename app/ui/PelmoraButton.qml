pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Ui

// The app's one button. `look` picks the filled (primary), outlined (secondary), text (accent
// label, no frame), quiet (grey label), prominent (blue gradient with a glow) or faint (faint
// fill with a hairline border) form; while `busy` a spinner takes the label's place.
Button {
    id: control

    enum Look { Filled, Outlined, Text, Quiet, Prominent, Faint }

    property int look: PelmoraButton.Filled
    property bool busy: false
    // A label colour other than the look's own (a destructive red, say).
    property color tone: "transparent"

    readonly property int glowRings: 4
    readonly property real glowOpacity: 0.16
    readonly property real glowStep: 2.5
    readonly property real glowDrop: 2

    readonly property bool framed: look === PelmoraButton.Filled || look === PelmoraButton.Outlined
                                   || look === PelmoraButton.Prominent || look === PelmoraButton.Faint
    readonly property color labelColor: !enabled ? Theme.textMuted
        : tone.a > 0 ? tone
        : look === PelmoraButton.Filled || look === PelmoraButton.Prominent ? Theme.onPrimary
        : look === PelmoraButton.Faint ? Theme.textPrimary
        : look === PelmoraButton.Outlined ? Theme.brightBlue // primary itself is 3.8:1 on the page
        : look === PelmoraButton.Quiet ? (hovered ? Theme.textPrimary : Theme.textSecondary)
        : (hovered ? Theme.brightBlue : Theme.secondaryBlue)

    font.family: Theme.fontFamily
    font.pixelSize: look === PelmoraButton.Quiet ? Units.fontBody : Theme.buttonLabelPixelSize
    font.weight: look === PelmoraButton.Quiet ? Font.Medium : Font.DemiBold
    font.letterSpacing: framed ? Theme.buttonLabelLetterSpacing : 0
    verticalPadding: framed ? 14 : 10
    horizontalPadding: framed ? 22 : 14
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: if (control.enabled && !control.busy) control.clicked()
    Keys.onReturnPressed: if (!busy) clicked()
    Keys.onEnterPressed: if (!busy) clicked()

    HoverHandler {
        cursorShape: control.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    contentItem: Text {
        objectName: "buttonLabel"
        visible: !control.busy
        text: control.text
        font: control.font
        color: control.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    Spinner {
        objectName: "buttonSpinner"
        // The button says what it is; a part of it named "Busy" is noise to a reader.
        Accessible.ignored: true
        anchors.centerIn: parent
        size: Units.iconMedium
        visible: control.busy
        running: control.busy
        tone: control.look === PelmoraButton.Filled ? Theme.onPrimary : control.labelColor
    }

    // The prominent look's glow: rings of fading blue around the frame, drawn by any renderer.
    Repeater {
        model: control.look === PelmoraButton.Prominent && control.enabled ? control.glowRings : 0

        Rectangle {
            id: ring
            required property int index
            objectName: "buttonGlow"
            z: -2
            readonly property real spread: (ring.index + 1) * control.glowStep
            x: -ring.spread
            y: (control.height - ring.height) / 2 + control.glowDrop
            width: control.width + 2 * ring.spread
            height: control.background.height + 2 * ring.spread
            radius: Theme.buttonRadius + ring.spread
            color: Theme.withOpacity(Theme.brightBlue, control.glowOpacity / (ring.index + 1))
        }
    }

    background: Rectangle {
        objectName: "buttonBackground"
        implicitHeight: control.framed ? Units.controlHeight : 40
        radius: control.framed ? Theme.buttonRadius : Units.radiusMedium
        color: {
            if (control.look === PelmoraButton.Filled) {
                if (!control.enabled)
                    return Theme.raised
                if (control.down)
                    return Qt.darker(Theme.primary, 1.15)
                return control.hovered ? Qt.lighter(Theme.primary, 1.1) : Theme.primary
            }
            if (control.look === PelmoraButton.Outlined)
                return control.down || control.hovered ? Theme.faintFill : "transparent"
            if (control.look === PelmoraButton.Faint)
                return control.down || control.hovered ? Theme.raised : Theme.faintFill
            if (control.look === PelmoraButton.Prominent)
                return control.enabled ? Theme.deepBlue : Theme.raised
            return control.down ? Theme.faintFill : "transparent"
        }
        border.width: control.look === PelmoraButton.Outlined ? (control.visualFocus ? 2 : 1)
                    : control.visualFocus ? 2
                    : control.look === PelmoraButton.Faint ? 1 : 0
        border.color: control.look === PelmoraButton.Filled || control.look === PelmoraButton.Prominent ? Theme.textPrimary
                    : control.look === PelmoraButton.Outlined && !control.visualFocus ? Theme.outline
                    : control.look === PelmoraButton.Faint && !control.visualFocus ? Theme.hairline
                    : Theme.primary

        Rectangle {
            objectName: "buttonGradient"
            anchors.fill: parent
            anchors.margins: parent.border.width
            radius: parent.radius - parent.border.width
            visible: control.look === PelmoraButton.Prominent && control.enabled
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0.0; color: control.down ? Theme.deepBlue : Theme.brightBlue }
                GradientStop { position: 1.0; color: Theme.deepBlue }
            }
        }
    }
}
