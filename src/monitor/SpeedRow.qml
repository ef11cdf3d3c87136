import QtQuick
import Pebra.Notch.Blocks

// A speed row of the network cell: the arrow in its colour, the rate in
// white, 24 pt tall.
Item {
    id: row
    property string symbol
    property string text
    property color tint: "white"
    height: 24

    Symbol {
        width: 14
        height: row.height
        name: row.symbol
        size: 11
        weight: Font.Bold
        color: row.tint
    }
    Text {
        objectName: "speed"
        x: 14 + 8
        height: row.height
        verticalAlignment: Text.AlignVCenter
        text: row.text
        textFormat: Text.PlainText
        color: "white"
        font.pointSize: PanelBlocks.pt(15)
        font.weight: Font.Bold
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
