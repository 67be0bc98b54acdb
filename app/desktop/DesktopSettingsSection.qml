import QtQuick
import Pelmora.Desktop
import Pelmora.Ui

// The settings screen's desktop section: the status area, notifications and start at login.
LabelledBlock {
    title: qsTr("Desktop")

    BlockRow {
        id: keepRunningRow
        objectName: "keepRunningRow"
        title: qsTr("Keep running in the status area when the window is closed")
        subtitle: qsTr("The status icon shows the window again.")
        glyph: Icons.apps
        actionable: true
        checkable: true
        checked: DesktopSettings.keepRunning
        onActivated: DesktopSettings.setKeepRunning(!DesktopSettings.keepRunning)

        PelmoraSwitch {
            partOfRow: true
            name: keepRunningRow.title
            checked: DesktopSettings.keepRunning
            onToggled: DesktopSettings.setKeepRunning(checked)
        }
    }

    BlockDivider {}

    BlockRow {
        id: notificationsRow
        objectName: "notificationsRow"
        title: qsTr("Notifications")
        subtitle: qsTr("Tell me when the VPN connects, drops or is back.")
        glyph: Icons.notifications
        actionable: true
        checkable: true
        checked: DesktopSettings.notificationsEnabled
        onActivated: DesktopSettings.setNotificationsEnabled(!DesktopSettings.notificationsEnabled)

        PelmoraSwitch {
            partOfRow: true
            name: notificationsRow.title
            checked: DesktopSettings.notificationsEnabled
            onToggled: DesktopSettings.setNotificationsEnabled(checked)
        }
    }

    BlockDivider {}

    BlockRow {
        id: loginRow
        objectName: "startAtLoginRow"
        title: qsTr("Start Pelmora VPN when you log in")
        subtitle: qsTr("It starts in the status area when it is kept running there.")
        glyph: Icons.power
        actionable: true
        checkable: true
        checked: DesktopSettings.startAtLogin
        onActivated: DesktopSettings.setStartAtLogin(!DesktopSettings.startAtLogin)

        PelmoraSwitch {
            partOfRow: true
            name: loginRow.title
            checked: DesktopSettings.startAtLogin
            onToggled: DesktopSettings.setStartAtLogin(checked)
        }
    }
}
