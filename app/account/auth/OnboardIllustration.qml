import QtQuick
import QtQuick.Shapes
import Pelmora.Ui

// Three concentric circles in a square of side `size`: a blue glow fading out, a thin ring and
// the glowing orb that holds the page's icon.
Item {
    id: root

    property real size: 120
    property string icon

    width: size
    height: size

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: -1
            fillGradient: RadialGradient {
                centerX: root.size / 2; centerY: root.size / 2; centerRadius: root.size / 2
                focalX: centerX; focalY: centerY
                GradientStop { position: 0.0; color: Theme.withOpacity(Theme.primary, 0.32) }
                GradientStop { position: 0.55; color: Theme.withOpacity(Theme.primary, 0.12) }
                GradientStop { position: 1.0; color: Theme.withOpacity(Theme.primary, 0) }
            }
            PathAngleArc {
                centerX: root.size / 2; centerY: root.size / 2
                radiusX: root.size / 2; radiusY: root.size / 2
                startAngle: 0; sweepAngle: 360
            }
        }
    }

    Rectangle {
        objectName: "onboardRing"
        anchors.centerIn: parent
        width: root.size * 0.7
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1.2
        border.color: Theme.withOpacity(Theme.secondaryBlue, 0.45)
    }

    OrbGlow {
        anchors.fill: orb
        anchors.margins: -reach
        glowOpacity: 0.35
        blur: 30
        spread: -6
    }

    Rectangle {
        id: orb
        objectName: "onboardOrb"
        anchors.centerIn: parent
        width: root.size * 0.5
        height: width
        radius: width / 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.secondaryBlue }
            GradientStop { position: 1.0; color: Theme.deepBlue }
        }

        Text {
            objectName: "onboardIcon"
            anchors.centerIn: parent
            text: root.icon
            color: Theme.onPrimary
            font.family: Theme.iconFontFamily
            font.pixelSize: orb.width * 0.46
        }
    }
}
