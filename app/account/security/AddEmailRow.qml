import QtQuick
import Pelmora.Ui

// The row that adds an address: a plus in a circle, or a small spinner while an address is being
// added, and its text. One tap target.
FocusScope {
    id: row

    property string text
    property bool busy: false

    signal activated()

    function activate() {
        if (row.enabled)
            row.activated()
    }

    width: parent ? parent.width : implicitWidth
    implicitHeight: Units.controlHeight + Units.spacingL
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: row.text
    Accessible.onPressAction: row.activate()
    Keys.onReturnPressed: row.activate()
    Keys.onEnterPressed: row.activate()
    Keys.onSpacePressed: row.activate()

    Rectangle {
        anchors.fill: parent
        color: tap.pressed || hover.hovered && row.enabled ? Theme.faintFill : "transparent"
        border.width: row.activeFocus ? Theme.glassBorderWidth * 2 : 0
        border.color: Theme.primary
        radius: Units.radiusCard
    }

    Item {
        id: lead
        anchors.left: parent.left
        anchors.leftMargin: Units.spacingL
        anchors.verticalCenter: parent.verticalCenter
        width: Units.iconMedium
        height: Units.iconMedium

        Icon {
            objectName: "addIcon"
            anchors.centerIn: parent
            visible: !row.busy
            glyph: Icons.addCircle
            size: Units.iconMedium
            tone: row.enabled ? Theme.secondaryBlue : Theme.textMuted
        }

        Spinner {
            objectName: "addSpinner"
            // The row says what it is; a part of it named "Busy" is noise to a reader.
            Accessible.ignored: true
            anchors.centerIn: parent
            visible: row.busy
            running: visible
            size: Units.iconSmall
        }
    }

    Text {
        objectName: "addRowText"
        anchors.left: lead.right
        anchors.leftMargin: Units.spacingM
        anchors.right: parent.right
        anchors.rightMargin: Units.spacingL
        anchors.verticalCenter: parent.verticalCenter
        text: row.text
        color: row.enabled ? Theme.secondaryBlue : Theme.textMuted
        elide: Text.ElideRight
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontBody
        font.weight: Font.DemiBold
    }

    HoverHandler {
        id: hover
        cursorShape: row.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    TapHandler {
        id: tap
        enabled: row.enabled
        onTapped: row.activate()
    }
}
