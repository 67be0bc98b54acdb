import QtQuick
import Pelmora.Ui

// A field's hint while it is empty, where the control's own placeholder would be. A hint longer
// than the field (in a longer language) first shrinks, down to the footnote size, then elides.
Text {
    // The TextField or TextArea it belongs to; the two share these properties but no type.
    required property var control

    objectName: "fieldHint"
    x: control.leftPadding
    y: control.topPadding
    width: control.width - (control.leftPadding + control.rightPadding)
    height: control.height - (control.topPadding + control.bottomPadding)
    font: control.font
    color: control.placeholderTextColor
    verticalAlignment: control.verticalAlignment
    visible: !control.length && !control.preeditText
             && (!control.activeFocus || control.horizontalAlignment !== Qt.AlignHCenter)
    elide: Text.ElideRight
    renderType: control.renderType
    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: Units.fontFootnote
}
