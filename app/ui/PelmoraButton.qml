import QtQuick
import QtQuick.Controls.Basic
import Pelmora

// The app's one button. `look` picks the filled (primary), outlined (secondary), text (accent
// label, no frame) or quiet (grey label) form; while `busy` a spinner takes the label's place.
Button {
    id: control

    enum Look { Filled, Outlined, Text, Quiet }

    property int look: PelmoraButton.Filled
    property bool busy: false
    // A label colour other than the look's own (a destructive red, say).
    property color tone: "transparent"

    readonly property bool framed: look === PelmoraButton.Filled || look === PelmoraButton.Outlined
    readonly property color labelColor: !enabled ? Theme.textMuted
        : tone.a > 0 ? tone
        : look === PelmoraButton.Filled ? Theme.onPrimary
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

    background: Rectangle {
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
            return control.down ? Theme.faintFill : "transparent"
        }
        border.width: control.look === PelmoraButton.Outlined ? (control.visualFocus ? 2 : 1)
                    : control.visualFocus ? 2 : 0
        border.color: control.look === PelmoraButton.Filled ? Theme.textPrimary
                    : control.look === PelmoraButton.Outlined && !control.visualFocus ? Theme.outline
                    : Theme.primary
    }
}
