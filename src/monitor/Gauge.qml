import QtQuick
import Pebra.Monitor
import Pebra.Notch.Blocks

// A 58-pt ring, 5 pt wide, with the value and its label in the middle; both
// texts keep to one line and shrink to 70 % before they leave 8 pt clear on
// either side.
Item {
    id: root
    property string value
    property string label
    property real fraction: 0
    property color color: "white"

    implicitWidth: 58
    implicitHeight: 58
    width: 58
    height: 58
    Accessible.role: Accessible.StaticText
    Accessible.name: value + " " + label

    Ring {
        anchors.fill: parent
        fraction: root.fraction
        color: root.color
        line: 5
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 16
        spacing: 0
        Text {
            objectName: "gaugeValue"
            width: parent.width
            text: root.value
            textFormat: Text.PlainText
            color: "white"
            font.pointSize: PanelBlocks.pt(13.5)
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: PanelBlocks.pt(13.5 * 0.7)
        }
        Text {
            objectName: "gaugeLabel"
            width: parent.width
            text: root.label
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pointSize: PanelBlocks.pt(9)
            font.weight: Font.Medium
            horizontalAlignment: Text.AlignHCenter
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: PanelBlocks.pt(9 * 0.7)
        }
    }
}
