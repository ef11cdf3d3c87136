import QtQuick
import Pebra.Notch.Blocks

// A page section's header: the icon and the text side by side, white at 50 %,
// 14 high. The text keeps to one line and is cut at its end when the title is
// given less width than it asks for. `brightness` is added to the colour as
// drawn on the panel's black (0.5 makes it white).
Item {
    id: root
    property string icon
    property string text
    property real brightness: 0
    readonly property color tint: Qt.rgba(1, 1, 1, Math.min(1, 0.5 + Math.max(0, brightness)))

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
        color: root.tint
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
        color: root.tint
        verticalAlignment: Text.AlignVCenter
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
}
