import QtQuick
import Pelmora.Ui

// A rounded panel that stacks rows (BlockRow) with dividers (BlockDivider) between them.
Rectangle {
    id: root

    default property alias rows: column.data

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight
    radius: Units.radiusCard
    color: Theme.faintFill
    border.width: Theme.hairlineWidth
    border.color: Theme.hairline
    clip: true

    Column {
        id: column
        width: root.width
    }
}
