import QtQuick
import Pebra.Notch.Blocks

// A page section's header: the icon and the text side by side, white at 50 %,
// 14 high. The text keeps to one line and is cut at its end when the title is
// given less width than it asks for.
Item {
    id: root
    property string icon
    property string text

    implicitWidth: 14 + 6 + label.implicitWidth
    implicitHeight: 14

    Symbol {
        id: glyph
        x: 0
        width: 14
        height: root.height
        name: root.icon
        size: 11
        weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, 0.5)
    }

    Text {
        id: label
        x: 14 + 6
        width: Math.max(0, root.width - x)
        height: root.height
        text: root.text
        textFormat: Text.PlainText
        font.pointSize: PanelBlocks.pt(11.5)
        font.weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, 0.5)
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
}
