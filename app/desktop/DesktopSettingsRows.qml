import QtQuick
import Pelmora

// The desktop's rows of the settings screen: the status area, notifications and start at login.
Column {
    id: root

    spacing: Units.spacingS

    SectionLabel {
        text: qsTr("Desktop")
    }

    Block {
        width: root.width

        BlockRow {
            id: keepRunningRow
            title: qsTr("Keep running in the status area when the window is closed")
            subtitle: qsTr("The status icon shows the window again")
            glyph: Icons.apps
            SettingSwitch {
                name: keepRunningRow.title
                checked: DesktopSettings.keepRunning
                onToggled: value => DesktopSettings.setKeepRunning(value)
            }
        }

        BlockDivider {}

        BlockRow {
            id: notificationsRow
            title: qsTr("Notifications")
            subtitle: qsTr("Tell me when the VPN connects, drops or is back")
            glyph: Icons.notifications
            SettingSwitch {
                name: notificationsRow.title
                checked: DesktopSettings.notificationsEnabled
                onToggled: value => DesktopSettings.setNotificationsEnabled(value)
            }
        }

        BlockDivider {}

        BlockRow {
            id: loginRow
            title: qsTr("Start Pelmora VPN when you log in")
            subtitle: qsTr("Starts in the status area when it is kept running")
            glyph: Icons.power
            SettingSwitch {
                name: loginRow.title
                checked: DesktopSettings.startAtLogin
                onToggled: value => DesktopSettings.setStartAtLogin(value)
            }
        }
    }
}
