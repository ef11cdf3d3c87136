import QtQuick
import QtQuick.Layouts
import Pebra.Notch.Blocks

// A page or list without content: the icon above the text, centred in all
// the space offered.
Item {
    id: root
    property string icon
    property string text

    implicitWidth: stack.implicitWidth
    implicitHeight: stack.implicitHeight
    Layout.fillWidth: true
    Layout.fillHeight: true

    Column {
        id: stack
        anchors.centerIn: parent
        spacing: 9

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.icon
            size: 22
            weight: Font.Normal
            color: Qt.rgba(1, 1, 1, 0.28)
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width)
            text: root.text
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.42)
            wrapMode: Text.Wrap
        }
    }
}
