import QtQuick
import Pelmora.Ui
import Pelmora.Platform

// The badge and the product name at the top of every sign-in step.
Row {
    spacing: 10

    Image {
        objectName: "brandBadge"
        width: 26
        height: 26
        anchors.verticalCenter: parent.verticalCenter
        // The badge carries its own rounded corners.
        source: "qrc:/qt/qml/Pelmora/assets/brand/pelmora_badge.png"
        sourceSize.width: 52
        sourceSize.height: 52
        smooth: true
        mipmap: true
    }

    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: PackageInfo.appName
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: Units.fontCallout
        font.weight: Font.DemiBold
        font.letterSpacing: -0.2
    }
}
