import QtQuick
import QtQuick.Shapes

// A white ring open over its last 28 %, turning once every 0.75 s while
// it is shown.
Item {
    id: spinner
    width: 24
    height: 24
    implicitWidth: 24
    implicitHeight: 24
    property bool spin: false

    Shape {
        anchors.fill: parent
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: "white"
            strokeWidth: 2.6
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.MiterJoin
            miterLimit: 10
            PathAngleArc {
                centerX: 12
                centerY: 12
                radiusX: 12 - 1.3
                radiusY: 12 - 1.3
                startAngle: 0
                sweepAngle: 360 * 0.72
            }
        }
    }

    Component.onCompleted: spin = true
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 750
        loops: Animation.Infinite
        running: spinner.spin && spinner.visible
    }
}
