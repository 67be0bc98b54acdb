import QtQuick
import QtQuick.Controls
import Pelmora.Account
import Pelmora.Ui

// A modal sheet rising from the bottom that asks for an address to monitor. It opens while the
// screen has a sheet state and answers through it: the address, or nothing when dismissed.
Popup {
    id: sheet

    property AddEmailSheetState sheetState: null
    // Where the keyboard goes back to when the sheet closes.
    property Item returnFocusTo: null

    objectName: "addEmailSheet"
    parent: Overlay.overlay
    width: Math.min(Units.securityColumnWidth + 2 * Units.spacingL, parent ? parent.width : Units.securityColumnWidth)
    x: parent ? (parent.width - width) / 2 : 0
    // From the implicit height: a window that shrinks must not squeeze the sheet.
    y: parent ? parent.height - implicitHeight : 0
    modal: true
    focus: true
    padding: Units.spacingXxl
    topPadding: Units.spacingM
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onSheetStateChanged: {
        if (sheet.sheetState)
            sheet.open()
        else
            sheet.close()
    }
    onAboutToShow: emailInput.text = ""
    onOpened: emailInput.field.forceActiveFocus()
    onClosed: {
        if (sheet.sheetState)
            sheet.sheetState.dismiss()
        if (sheet.returnFocusTo && sheet.returnFocusTo.visible)
            sheet.returnFocusTo.forceActiveFocus(Qt.PopupFocusReason)
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: Theme.themeAnimationMs
        }
    }

    Overlay.modal: Rectangle {
        color: Theme.withOpacity(Theme.pageBackground, 0.6)
    }

    background: Rectangle {
        radius: Units.radiusCard
        color: Theme.card
        border.width: Theme.glassBorderWidth
        border.color: Theme.hairline

        // Square bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Units.radiusCard
            color: Theme.card
        }
    }

    Column {
        width: sheet.availableWidth
        spacing: Units.spacingM
        Accessible.role: Accessible.Dialog
        Accessible.name: title.text

        Rectangle {
            objectName: "grabHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Units.spacingHuge + Units.spacingS
            height: Units.spacingXs
            radius: height / 2
            color: Theme.textFaint
        }

        Text {
            id: title
            topPadding: Units.spacingS
            width: parent.width
            text: qsTr("Monitor an email")
            color: Theme.textPrimary
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSubhead
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            width: parent.width
            text: qsTr("We'll watch the dark web and alert you if this email turns up in a known data breach.")
            color: Theme.textSecondary
            wrapMode: Text.WordWrap
            lineHeight: 1.2
            font.family: Theme.fontFamily
            font.pixelSize: Units.fontSmall
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        PelmoraTextField {
            id: emailInput
            objectName: "sheetEmailInput"
            width: parent.width
            placeholderText: qsTr("you@example.com")
            label: qsTr("Email")
            errorText: sheet.sheetState ? sheet.sheetState.sheetError : ""
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            field.objectName: "sheetEmailField"
            onEdited: {
                if (sheet.sheetState)
                    sheet.sheetState.edited()
            }
            onSubmitted: {
                if (sheet.sheetState)
                    sheet.sheetState.submit(emailInput.text)
            }
        }

        PelmoraButton {
            objectName: "startMonitoringButton"
            width: parent.width
            text: qsTr("Start monitoring")
            onClicked: {
                if (sheet.sheetState)
                    sheet.sheetState.submit(emailInput.text)
            }
        }

        PelmoraButton {
            objectName: "cancelSheetButton"
            look: PelmoraButton.Text
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Cancel")
            onClicked: sheet.close()
        }
    }
}
