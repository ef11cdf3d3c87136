import QtQuick
import Pebra.Notch.Blocks
import Pebra.Snapping

// A 24 × 16 picture of a layout: a symbol for the display moves, center and
// restore; otherwise a miniature screen with the layout's tile in the meter
// blue.
Item {
    id: icon

    property string layout: ""
    readonly property string symbol: LayoutIconShape.symbol(layout)
    readonly property rect tile: LayoutIconShape.tile(layout)
    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    implicitWidth: 24
    implicitHeight: 16

    Symbol {
        anchors.fill: parent
        visible: icon.symbol !== ""
        name: icon.symbol
        size: 13
        color: icon.secondary
    }

    Rectangle {
        visible: icon.symbol === ""
        x: icon.tile.x
        y: icon.tile.y
        width: icon.tile.width
        height: icon.tile.height
        radius: 1.5
        color: Meter.cpu
    }

    Rectangle {
        visible: icon.symbol === ""
        anchors.fill: parent
        radius: 3
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(icon.secondary.r, icon.secondary.g, icon.secondary.b, 0.7 * icon.secondary.a)
    }
}
