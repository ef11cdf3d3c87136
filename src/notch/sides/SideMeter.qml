import QtQuick
import QtQuick.Shapes
import Pebra.Notch.Blocks

// A load ring and its value.
Row {
    property real fraction: 0
    property color trackColor: "gray"
    property color arcColor: "white"
    property string text

    spacing: 5
    Shape {
        id: ring
        anchors.verticalCenter: parent.verticalCenter
        width: 13; height: 13
        readonly property real r: (width - 2.5) / 2
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeColor: ring.parent.trackColor
            strokeWidth: 2.5
            fillColor: "transparent"
            PathAngleArc { centerX: 6.5; centerY: 6.5; radiusX: ring.r; radiusY: ring.r; startAngle: 0; sweepAngle: 360 }
        }
        ShapePath {
            strokeColor: ring.parent.arcColor
            strokeWidth: 2.5
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 6.5; centerY: 6.5; radiusX: ring.r; radiusY: ring.r
                startAngle: -90
                sweepAngle: 360 * Math.max(0, Math.min(1, ring.parent.fraction))
            }
        }
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: parent.text
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.92)
        font.pointSize: PanelBlocks.pt(12.5)
        font.weight: Font.DemiBold
        maximumLineCount: 1
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: PanelBlocks.pt(12.5 * 0.8)
    }
}
