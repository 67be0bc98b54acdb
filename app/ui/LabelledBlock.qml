import QtQuick
import Pelmora.Ui

// A section of a list screen: its label over a block of rows.
Column {
    id: section

    property string title
    default property alias rows: block.rows

    width: parent ? parent.width : implicitWidth
    spacing: Units.spacingS

    SectionLabel {
        text: section.title
    }

    Block {
        id: block
        width: parent.width
    }
}
