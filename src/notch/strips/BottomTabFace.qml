import QtQuick
import Pebra.Notch.Blocks
import Pebra.Notch.Strips

// The face of a tab: its symbol over its label in a 58 × 42 frame. With
// `plainIcon` the icon keeps the unselected look when selected (the tab bar,
// where the drop paints the selected icon); without it a selected face
// shows a black icon (the layout editor).
Item {
    id: root
    property string symbol
    property string label
    property bool selected: false
    property bool hovering: false
    property bool plainIcon: false

    implicitWidth: 58
    implicitHeight: 42
    width: 58
    height: 42

    Column {
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 3

        Item {
            width: root.width
            height: 24
            Symbol {
                anchors.centerIn: parent
                name: root.symbol
                size: 14
                weight: Font.DemiBold
                color: Strips.tabIconColor(root.selected, root.hovering, root.plainIcon)
            }
        }

        Text {
            width: root.width
            text: root.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            font.pointSize: PanelBlocks.pt(9.5)
            minimumPointSize: PanelBlocks.pt(9.5 * 0.8)
            elide: Text.ElideRight
            font.weight: root.selected ? Font.DemiBold : Font.Medium
            color: Qt.rgba(1, 1, 1, Strips.tabLabelOpacity(root.selected, root.hovering))
        }
    }
}
