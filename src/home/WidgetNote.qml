import QtQuick
import Pebra.Notch.Blocks

// A dim caption: 12 pt, white at 45 %, wrapping to the offered width, at most
// two lines ending in an ellipsis. Its height is always that of its lines.
Text {
    textFormat: Text.PlainText
    font.pointSize: PanelBlocks.pt(12)
    color: Qt.rgba(1, 1, 1, 0.45)
    wrapMode: Text.Wrap
    maximumLineCount: 2
    elide: Text.ElideRight
    height: implicitHeight
}
