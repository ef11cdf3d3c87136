import QtQuick
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Productivity

// The screen-time widget: today's total over the two applications used
// longest today.
Item {
    id: widget
    property ScreenTimeManager screenTime: null

    readonly property ScreenTimeWidgetModel model: logic
    implicitHeight: column.implicitHeight

    ScreenTimeWidgetModel {
        id: logic
        screenTime: widget.screenTime
    }

    Column {
        id: column
        width: parent.width
        spacing: 5

        Text {
            objectName: "screenTimeTotal"
            text: logic.total
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(20)
            font.weight: Font.Bold
            color: "white"
        }

        Repeater {
            model: logic.rows
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                objectName: "screenTimeRow" + index
                width: column.width
                height: Math.max(name.implicitHeight, time.implicitHeight)

                Text {
                    id: name
                    objectName: "name"
                    width: Math.max(0, row.width - time.implicitWidth - 6)
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.name
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    color: Qt.rgba(1, 1, 1, 0.6)
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
                Text {
                    id: time
                    objectName: "time"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.time
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
    }
}
