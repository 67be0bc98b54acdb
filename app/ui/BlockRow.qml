import QtQuick
import Pelmora.Ui

// One row of a block: an optional icon in a blue-tinted square (red in the alarm look), the title
// with an optional subtitle under it, and whatever the screen puts at its end (a chevron, a switch,
// a spinner).
// With `actionable` the whole row is one tap target with a hand pointer; otherwise it is text.
FocusScope {
    id: root

    property string title
    property string subtitle
    // A warning under the subtitle, in amber; none when empty.
    property string note
    property string glyph
    // A picture in the square instead of the glyph (an application's icon); none when empty.
    property string image
    property color titleTone: Theme.textPrimary
    // The alarm look: the square, its glyph and the title in the alarm colour.
    property bool alarm: false
    property bool actionable: false
    // A row with a switch at its end is one check box for a reader and one Tab stop; the switch
    // then sets `partOfRow`.
    property bool checkable: false
    property bool checked: false
    // One line cut with an ellipsis instead of wrapping.
    property bool subtitleElided: false
    default property alias trailing: trailingSlot.data

    signal activated()

    function activate() {
        if (root.actionable && root.enabled)
            root.activated()
    }

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(64, texts.implicitHeight + 2 * Units.spacingL)
    activeFocusOnTab: actionable

    Accessible.role: checkable ? Accessible.CheckBox : actionable ? Accessible.Button : Accessible.StaticText
    Accessible.name: title
    Accessible.description: note.length > 0 ? subtitle + "\n" + note : subtitle
    Accessible.checkable: checkable
    Accessible.checked: checked
    Accessible.onPressAction: root.activate()
    Accessible.onToggleAction: root.activate()
    Keys.onReturnPressed: root.activate()
    Keys.onEnterPressed: root.activate()
    Keys.onSpacePressed: root.activate()

    Rectangle {
        anchors.fill: parent
        color: tap.pressed || hover.hovered && root.actionable ? Theme.faintFill : "transparent"
        border.width: root.activeFocus ? 1.5 : 0
        border.color: Theme.primary
        radius: Units.radiusCard
    }

    Rectangle {
        id: badge
        visible: root.glyph.length > 0 || root.image.length > 0
        width: 36
        height: 36
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        radius: Units.radiusSmall
        color: Theme.withOpacity(root.alarm ? Theme.statusBad : Theme.primary, 0.16)

        Image {
            anchors.centerIn: parent
            visible: root.image.length > 0
            source: root.image
            width: 28
            height: 28
            sourceSize.width: 56
            sourceSize.height: 56
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }

        Icon {
            anchors.centerIn: parent
            visible: root.image.length === 0
            glyph: root.glyph
            size: Units.fontSubhead
            tone: root.alarm ? Theme.statusBad : Theme.secondaryBlue
        }
    }

    Column {
        id: texts
        anchors.left: badge.visible ? badge.right : parent.left
        anchors.leftMargin: badge.visible ? Units.spacingM : 18
        anchors.right: trailingSlot.left
        anchors.rightMargin: Units.spacingM
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Text {
            width: parent.width
            text: root.title
            color: !root.enabled ? Theme.textMuted : root.alarm ? Theme.statusBad : root.titleTone
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontBody
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }

        Text {
            width: parent.width
            visible: root.subtitle.length > 0
            text: root.subtitle
            color: Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontFootnote
            wrapMode: root.subtitleElided ? Text.NoWrap : Text.WordWrap
            elide: root.subtitleElided ? Text.ElideRight : Text.ElideNone
        }

        Text {
            objectName: "blockRowNote"
            width: parent.width
            visible: root.note.length > 0
            text: root.note
            color: Theme.statusBusy
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontFootnote
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }
    }

    Item {
        id: trailingSlot
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }

    HoverHandler {
        id: hover
        cursorShape: root.actionable && root.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    }

    TapHandler {
        id: tap
        enabled: root.actionable && root.enabled
        onTapped: root.activate()
    }
}
