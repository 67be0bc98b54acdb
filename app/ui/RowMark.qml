import QtQuick
import Pelmora.Ui

// The muted mark at the end of a row: a chevron, or the open-externally arrow.
Icon {
    size: Units.iconMedium
    tone: Theme.textMuted
}
