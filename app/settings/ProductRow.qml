import QtQuick
import Pelmora.Settings
import Pelmora.Ui

// One product: its gradient tile with the icon, the name with its badge, one line under it and a
// chevron. The whole row is one tap target; hovering fills it. Upcoming products are drawn dimmed
// and without the tile's glow.
FocusScope {
    id: row

    property string title
    property string subtitle
    // A warning under the subtitle, in amber; none when empty.
    property string note
    property string glyph
    // The tile's colours, top left to bottom right.
    property var tile: []
    // A state badge ("On", "Off", "Idle"); none when empty. Upcoming products show "Soon".
    property string badgeText
    property color badgeColor: Theme.textMuted
    property bool upcoming: false

    signal activated()

    width: parent ? parent.width : implicitWidth
    implicitHeight: Math.max(76, texts.implicitHeight + 2 * Units.spacingL)
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.description: note.length > 0 ? subtitle + "\n" + note : subtitle
    Accessible.onPressAction: row.activated()
    Keys.onReturnPressed: row.activated()
    Keys.onEnterPressed: row.activated()
    Keys.onSpacePressed: row.activated()

    Rectangle {
        objectName: "productRowFill"
        anchors.fill: parent
        radius: Units.radiusCard
        color: hover.hovered ? Theme.faintFill : Theme.withOpacity(Theme.faintFill, 0)
        border.width: row.activeFocus ? 1.5 : 0
        border.color: Theme.primary

        Behavior on color {
            ColorAnimation {
                duration: Theme.themeAnimationMs
                easing: Theme.easing
            }
        }
    }

    Item {
        id: tileBox
        width: 40
        height: 40
        anchors.left: parent.left
        anchors.leftMargin: 18
        anchors.verticalCenter: parent.verticalCenter

        OrbGlow {
            objectName: "productGlow"
            visible: !row.upcoming
            anchors.fill: parent
            anchors.margins: -reach
            color: row.tile.length > 1 ? row.tile[1] : Theme.primary
            glowOpacity: 0.45
            blur: 14
            spread: -2
        }

        GradientTile {
            objectName: "productTile"
            anchors.fill: parent
            colors: row.tile
            radius: Units.radiusMedium
            opacity: row.upcoming ? 0.6 : 1

            Icon {
                anchors.centerIn: parent
                glyph: row.glyph
                size: Units.iconMedium
                tone: Theme.onPrimary
            }
        }
    }

    Column {
        id: texts
        anchors.left: tileBox.right
        anchors.leftMargin: Units.spacingM
        anchors.right: chevron.left
        anchors.rightMargin: Units.spacingM
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        Row {
            width: parent.width
            spacing: Units.spacingS

            Text {
                id: name
                // One line while the name fits; a longer one (in a longer language) wraps beside
                // its badge.
                width: Math.min(implicitWidth,
                                parent.width - (pill.visible || soon.visible ? badge.width + parent.spacing : 0))
                anchors.verticalCenter: parent.verticalCenter
                text: row.title
                color: row.upcoming ? Theme.textMuted : Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: Units.fontLabel
                font.weight: Font.Bold
                wrapMode: implicitWidth > width ? Text.Wrap : Text.NoWrap
            }

            Item {
                id: badge
                width: childrenRect.width
                height: childrenRect.height
                anchors.verticalCenter: parent.verticalCenter

                PillBadge {
                    id: pill
                    objectName: "productBadge"
                    visible: !row.upcoming && row.badgeText.length > 0
                    text: row.badgeText
                    tone: row.badgeColor
                }

                SoonBadge {
                    id: soon
                    visible: row.upcoming
                }
            }
        }

        Text {
            width: parent.width
            text: row.subtitle
            color: row.upcoming ? Theme.textFaint : Theme.textMuted
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontFootnote
            wrapMode: Text.WordWrap
        }

        Text {
            objectName: "productRowNote"
            width: parent.width
            visible: row.note.length > 0
            text: row.note
            color: Theme.statusBusy
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontFootnote
            font.weight: Font.DemiBold
            wrapMode: Text.WordWrap
        }
    }

    Icon {
        id: chevron
        anchors.right: parent.right
        anchors.rightMargin: 18
        anchors.verticalCenter: parent.verticalCenter
        glyph: Icons.chevronRight
        size: Units.iconMedium
        tone: row.upcoming ? Theme.textFaint : Theme.textMuted
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        onTapped: row.activated()
    }
}
