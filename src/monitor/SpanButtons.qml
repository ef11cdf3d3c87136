import QtQuick
import Pebra.Monitor
import Pebra.Notch.Blocks

// The three span buttons; the current one on a white 14 % capsule.
Row {
    id: spans
    property ReadingDetailModel model: null
    property bool wide: true
    spacing: 2

    Repeater {
        model: spans.model ? spans.model.spans : []
        Item {
            id: button
            required property var modelData
            objectName: "span" + modelData.span
            implicitWidth: label.implicitWidth + 2 * (spans.wide ? 7 : 9)
            implicitHeight: label.implicitHeight + 5
            width: implicitWidth
            height: implicitHeight

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, button.modelData.on ? 0.14 : 0)
            }
            Text {
                id: label
                anchors.centerIn: parent
                text: button.modelData.label
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(10.5)
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, button.modelData.on ? 0.95 : 0.42)
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
            MouseArea {
                anchors.fill: parent
                onClicked: spans.model.span = button.modelData.span
            }
        }
    }
}
