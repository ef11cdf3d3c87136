import QtQuick
import Pebra.Home
import Pebra.Monitor
import Pebra.Notch.Blocks

// The system widget: processor, memory and battery as bar rows from the
// sampling service's latest sample.
Item {
    id: widget
    property SystemStatsManager stats: null

    readonly property SystemWidgetModel model: logic
    implicitHeight: column.y + column.implicitHeight

    SystemWidgetModel {
        id: logic
        stats: widget.stats
    }

    Column {
        id: column
        y: 2
        width: parent.width
        spacing: 8

        // Three rows that stay; a sample changes only what they show.
        Repeater {
            model: logic.rows.length
            delegate: Item {
                id: row
                required property int index
                readonly property var modelData: logic.rows[index]
                objectName: "systemRow." + modelData.id
                width: column.width
                height: 15

                Text {
                    objectName: "label"
                    width: 54
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.label
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    color: Qt.rgba(1, 1, 1, 0.6)
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                WidgetBar {
                    objectName: "bar"
                    x: 54 + 8
                    width: Math.max(0, row.width - 54 - 36 - 16)
                    anchors.verticalCenter: parent.verticalCenter
                    fraction: row.modelData.fraction
                    color: row.modelData.color
                }
                Text {
                    objectName: "percent"
                    x: row.width - 36
                    width: 36
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    text: row.modelData.percent
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    font.weight: Font.DemiBold
                    color: "white"
                    maximumLineCount: 1
                }
            }
        }
    }
}
