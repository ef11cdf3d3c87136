import QtQuick
import Pebra.Notch.Blocks

// One line of a detail row: never wrapped, cut at its end when short of room.
Text {
    property real size: 12
    textFormat: Text.PlainText
    color: "white"
    font.pointSize: PanelBlocks.pt(size)
    maximumLineCount: 1
    wrapMode: Text.NoWrap
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
