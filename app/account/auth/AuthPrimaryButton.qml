import QtQuick
import QtQuick.Controls.Basic
import Pelmora

// The step's primary button; while busy it shows a small spinner in place of its label.
PelmoraFilledButton {
    id: control

    property string label
    property bool busy: false

    text: busy ? "" : label
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    BusyIndicator {
        objectName: "buttonSpinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        padding: 0
        visible: control.busy
        running: control.busy
    }
}
