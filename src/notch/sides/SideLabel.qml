import QtQuick
import Pebra.Notch.Blocks

// An optional symbol and a short text, the common side item.
Row {
    property string icon
    property color tint: "white"
    property string text
    property real maxWidth: 56

    spacing: 4
    Symbol {
        visible: parent.icon !== ""
        anchors.verticalCenter: parent.verticalCenter
        name: parent.icon
        size: 11
        weight: Font.DemiBold
        color: parent.tint
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: parent.text
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.92)
        font.pointSize: PanelBlocks.pt(12.5)
        font.weight: Font.DemiBold
        maximumLineCount: 1
        elide: Text.ElideRight
        fontSizeMode: Text.HorizontalFit
        minimumPointSize: PanelBlocks.pt(12.5 * 0.7)
        width: Math.min(implicitWidth, parent.maxWidth - (parent.icon !== "" ? 15 : 0))
    }
}
