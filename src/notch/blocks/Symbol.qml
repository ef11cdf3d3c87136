import QtQuick
import Pebra.Notch.Blocks

// One symbol, by name, at a size in points and a weight. Unknown names show
// the fallback glyph. `variableValue` (0...1) picks the fill step of symbols
// that have steps (the speaker's waves); leave it negative otherwise.
Text {
    property string name
    property real size: 13
    property int weight: Font.Normal
    property real variableValue: -1

    text: Symbols.glyph(name, variableValue)
    textFormat: Text.PlainText
    font.family: Symbols.fontFamily
    font.pointSize: PanelBlocks.pt(Math.max(1, size))
    font.weight: weight
    color: "white"
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
