import QtQuick
import Pelmora.Settings
import Pelmora.Ui

// The kill switch among the products: in the suite with its On/Off badge where it exists (the
// products page shows it there), else dimmed among the upcoming ones.
ProductRow {
    required property ProductsScreenState screenState

    title: qsTr("Kill switch")
    subtitle: qsTr("Block traffic if the tunnel ever drops.")
    glyph: Icons.block
    tile: screenState.killSwitchTile
    upcoming: !screenState.killSwitchInSuite
    badgeText: screenState.killSwitchBadge
    badgeColor: screenState.killSwitchBadgeColor
    note: screenState.killSwitchNote
    onActivated: screenState.killSwitchTap()
}
