import QtQuick
import Pebra.Home
import Pebra.Notch.Blocks

// The condition symbol of a reading (`now`, a WeatherNow) at `size` points,
// in its colours: a symbol of two colours is composed of glyphs of its own
// (a cloud in front of a sun or moon, drops, flakes, fog or a bolt under a
// cloud).
Item {
    id: icon
    property var now
    property real size: 29
    readonly property string symbol: now ? now.icon : ""

    implicitWidth: size
    implicitHeight: size

    Repeater {
        model: WeatherLook.layers(icon.symbol)
        delegate: Text {
            required property var modelData
            required property int index
            objectName: "weatherGlyph." + index
            x: (icon.width - width) / 2 + modelData.dx * icon.size
            y: (icon.height - height) / 2 + modelData.dy * icon.size
            text: modelData.glyph
            textFormat: Text.PlainText
            font.family: Symbols.fontFamily
            font.pointSize: PanelBlocks.pt(Math.max(1, icon.size * modelData.scale))
            color: modelData.color
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}
