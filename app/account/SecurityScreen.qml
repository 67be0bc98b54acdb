pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Pelmora.Account
import Pelmora.Ui
import Pelmora.Navigation

// The dark web monitor: status, the password check, the watched addresses and the breaches found,
// in one centred column that scrolls behind a transparent top bar.
FocusScope {
    id: root

    required property SecurityScreenState screenState
    property bool embedded: false

    objectName: "securityScreen"

    PelmoraBackground {
        objectName: "securityBackground"
        anchors.fill: parent
        tint: Theme.securityTint

        Flickable {
            id: scroller
            objectName: "securityScroller"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.y + column.height + Units.spacingHuge
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            FocusInView {
                flickable: scroller
            }

            Column {
                id: column
                width: Math.min(Units.securityColumnWidth, scroller.width - 2 * Units.spacingL)
                x: (scroller.width - width) / 2
                y: bar.height + Units.spacingL + Units.spacingS
                spacing: Units.spacingM

                SecurityStatusHeader {
                    width: column.width
                    screenState: root.screenState
                }

                SectionLabel {
                    topPadding: Units.spacingS
                    text: qsTr("Check a password")
                }

                PasswordCheckerTile {
                    width: column.width
                    checker: root.screenState.checker
                }

                SectionLabel {
                    topPadding: Units.spacingS
                    text: qsTr("Monitor your email")
                }

                MonitoredEmails {
                    id: monitored
                    width: column.width
                    screenState: root.screenState
                }

                SectionLabel {
                    objectName: "breachesLabel"
                    visible: root.screenState.hits.length > 0
                    topPadding: Units.spacingS
                    text: qsTr("Breaches found")
                }

                Repeater {
                    model: root.screenState.hits

                    BreachCard {
                        required property var modelData
                        required property int index
                        objectName: "breachCard" + index
                        width: column.width
                        title: modelData.title
                        year: modelData.year
                        chips: modelData.chips
                    }
                }
            }
        }

        ScreenHeader {
            id: bar
            title: Navigator.label(Route.Security)
            embedded: root.embedded
            onBack: Navigator.pop()
        }
    }

    AddEmailSheet {
        sheetState: root.screenState.sheet
        returnFocusTo: monitored.addRow
    }
}
