import QtQuick
import Pelmora.Ui

// A page's top bar: a 36 × 36 back control that closes the page (or, when `embedded`, just a gap),
// the title, and whatever the screen puts at its end.
Item {
    id: root

    property string title
    property bool embedded: false
    default property alias trailing: trailingSlot.data

    signal back()

    implicitHeight: Units.topBarHeight

    BackButton {
        id: backButton
        visible: !root.embedded
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        onClicked: root.back()
    }

    Text {
        objectName: "topBarTitle"
        anchors.left: root.embedded ? parent.left : backButton.right
        anchors.leftMargin: root.embedded ? 0 : Units.spacingM
        anchors.right: trailingSlot.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        visible: text.length > 0
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontSubhead
        font.weight: Font.Bold
        elide: Text.ElideRight
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Row {
        id: trailingSlot
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: Units.spacingS
    }
}
