import QtQuick
import Pelmora.Scan
import Pelmora.Ui
import Pelmora.Navigation

// The settings' way to the quarantine, and the check of new downloads.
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

    BlockDivider {}

    BlockRow {
        id: downloadsRow
        objectName: "checkDownloadsRow"
        title: qsTr("Check new downloads")
        subtitle: qsTr("Each file that lands in your download folder is checked, and you are told when it is malware.")
        glyph: Icons.shieldCheck
        actionable: true
        checkable: true
        checked: DownloadCheckSetting.enabled
        onActivated: DownloadCheckSetting.setEnabled(!DownloadCheckSetting.enabled)

        PelmoraSwitch {
            partOfRow: true
            name: downloadsRow.title
            checked: DownloadCheckSetting.enabled
            onToggled: DownloadCheckSetting.setEnabled(checked)
        }
    }
}
