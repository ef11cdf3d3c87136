import QtQuick
import QtQuick.Shapes

// A rounded rectangle's edge, stroked inside the item's bounds: solid, or
// dashed 5 on 4 off.
Shape {
    id: root
    property real radius: 10
    property real lineWidth: 1
    property color strokeColor: "white"
    property bool dashed: false
    property color fillColor: "transparent"

    readonly property real i: lineWidth / 2
    readonly property real r: Math.max(0, Math.min(radius - i, width / 2 - i, height / 2 - i))

    ShapePath {
        strokeWidth: root.lineWidth
        strokeColor: root.strokeColor
        fillColor: root.fillColor
        strokeStyle: root.dashed ? ShapePath.DashLine : ShapePath.SolidLine
        // In units of the line's width.
        dashPattern: [5 / root.lineWidth, 4 / root.lineWidth]
        startX: root.i + root.r
        startY: root.i
        PathLine { x: root.width - root.i - root.r; y: root.i }
        PathArc { x: root.width - root.i; y: root.i + root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.width - root.i; y: root.height - root.i - root.r }
        PathArc { x: root.width - root.i - root.r; y: root.height - root.i; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.i + root.r; y: root.height - root.i }
        PathArc { x: root.i; y: root.height - root.i - root.r; radiusX: root.r; radiusY: root.r }
        PathLine { x: root.i; y: root.i + root.r }
        PathArc { x: root.i + root.r; y: root.i; radiusX: root.r; radiusY: root.r }
    }
}
