import QtQuick
import Pelmora.Ui

// The faint "Soon" mark of features that are not there yet.
PillBadge {
    text: qsTr("Soon")
    tone: Theme.textFaint
}
