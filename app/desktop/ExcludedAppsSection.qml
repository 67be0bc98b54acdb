import QtQuick
import Pelmora.Desktop
import Pelmora.Ui

// The settings screen's apps outside the VPN: the chosen apps, each started outside the VPN from
// here, and while choosing every installed app with a switch.
LabelledBlock {
    id: appsSection

    property bool choosing: false

    title: qsTr("Apps outside the VPN")

    Component.onCompleted: ExcludedApps.refresh()

    BlockRow {
        id: chooseRow
        objectName: "excludedAppsChooseRow"
        title: appsSection.choosing ? qsTr("Done") : qsTr("Choose apps")
        subtitle: ExcludedApps.helpText
        note: ExcludedApps.runningNote
        glyph: Icons.apps
        actionable: true
        onActivated: appsSection.choosing = !appsSection.choosing

        RowMark { glyph: appsSection.choosing ? Icons.check : Icons.chevronRight }
    }

    BlockDivider {
        visible: emptyRow.visible
    }

    BlockRow {
        id: emptyRow
        objectName: "excludedAppsEmptyRow"
        visible: !appsSection.choosing && ExcludedApps.chosen.length === 0
        title: qsTr("No app chosen yet")
        subtitle: qsTr("Every app connects through the VPN.")
    }

    // The chosen apps, each opened outside the VPN.
    Repeater {
        model: appsSection.choosing ? [] : ExcludedApps.chosen

        delegate: Column {
            id: chosenEntry

            required property var modelData

            width: parent ? parent.width : 0

            BlockDivider {}

            BlockRow {
                objectName: "excludedApp:" + chosenEntry.modelData.id
                title: chosenEntry.modelData.name
                subtitle: qsTr("Open outside the VPN")
                image: chosenEntry.modelData.icon
                glyph: Icons.apps
                actionable: true
                onActivated: ExcludedApps.launch(chosenEntry.modelData.id)

                RowMark { glyph: Icons.openExternal }
            }
        }
    }

    // While choosing: every installed app with its switch.
    Repeater {
        model: appsSection.choosing ? ExcludedApps.available : []

        delegate: Column {
            id: availableEntry

            required property var modelData

            width: parent ? parent.width : 0

            BlockDivider {}

            BlockRow {
                id: availableRow
                objectName: "excludedAppChoice:" + availableEntry.modelData.id
                title: availableEntry.modelData.name
                image: availableEntry.modelData.icon
                glyph: Icons.apps
                actionable: true
                checkable: true
                checked: availableEntry.modelData.chosen
                onActivated: ExcludedApps.setChosen(availableEntry.modelData.id, !availableEntry.modelData.chosen)

                PelmoraSwitch {
                    partOfRow: true
                    name: availableRow.title
                    checked: availableEntry.modelData.chosen
                    onToggled: ExcludedApps.setChosen(availableEntry.modelData.id, checked)
                }
            }
        }
    }
}
