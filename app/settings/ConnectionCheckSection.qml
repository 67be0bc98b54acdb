import QtQuick
import Pelmora.Settings
import Pelmora.Ui

// The settings screen's connection check: a tap reads the system's network state and lists what
// it found in plain words, a leak in the alarm colour.
LabelledBlock {
    id: checkSection

    title: qsTr("Connection check")

    ConnectionCheckState {
        id: connectionCheck
    }

    BlockRow {
        objectName: "connectionCheckRow"
        title: qsTr("Connection check")
        subtitle: connectionCheck.summary
        // A leak shows in the row that sums the check up, not only in the finding below it.
        alarm: connectionCheck.leakFound
        glyph: connectionCheck.leakFound ? Icons.warning : Icons.shieldCheck
        actionable: true
        onActivated: connectionCheck.run()

        RowMark {
            visible: !connectionCheck.running
            glyph: Icons.chevronRight
        }

        Spinner {
            // The row says what it is; a part named "Busy" is noise to a reader.
            Accessible.ignored: true
            visible: connectionCheck.running
            running: visible
            size: Units.iconSmall
            tone: Theme.textMuted
        }
    }

    Repeater {
        model: connectionCheck.findings

        delegate: Column {
            id: findingEntry

            required property var modelData
            required property int index

            width: parent ? parent.width : 0

            BlockDivider {}

            BlockRow {
                objectName: "connectionCheckFinding:" + findingEntry.index
                title: findingEntry.modelData.text
                alarm: findingEntry.modelData.warning
                glyph: findingEntry.modelData.warning ? Icons.warning : Icons.checkCircle
            }
        }
    }
}
