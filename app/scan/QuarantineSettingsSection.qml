import QtQuick
import Pelmora

// The settings' way to the quarantine.
LabelledBlock {
    title: qsTr("Malware")

    BlockRow {
        objectName: "quarantineRow"
        title: qsTr("Quarantine")
        subtitle: qsTr("Files moved out of reach after a scan: restore or delete them.")
        glyph: Icons.lock
        actionable: true
        onActivated: Navigator.open(Route.Quarantine)

        RowMark { glyph: Icons.chevronRight }
    }
}
