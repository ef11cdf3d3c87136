import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Settings

// The clocks widget: a row per chosen city with a sun or moon for day or
// night there, the city, its offset from the local time and its time; with
// none chosen, a pill that opens the settings where they are chosen.
Item {
    id: widget
    property AppSettings settings: AppSettings
    readonly property ClocksWidgetModel model: clocks

    implicitWidth: 240
    implicitHeight: clocks.empty ? choose.height : column.implicitHeight

    ClocksWidgetModel {
        id: clocks
        shown: widget.visible
        settings: widget.settings
    }

    WidgetPill {
        id: choose
        objectName: "clocksChoose"
        visible: clocks.empty
        title: (L10n.revision, L10n.text("widget.clocks.choose"))
        onClicked: clocks.choose()
    }

    Column {
        id: column
        visible: !clocks.empty
        width: widget.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Repeater {
            model: clocks.rows
            delegate: Item {
                id: row
                required property var modelData
                objectName: "clock." + modelData.id
                width: column.width
                height: 19
                Symbol {
                    id: mark
                    objectName: "mark"
                    width: 14
                    height: parent.height
                    name: row.modelData.day ? "sun.max.fill" : "moon.fill"
                    size: 10
                    color: row.modelData.day ? Meter.day : Meter.memory
                }
                Text {
                    objectName: "name"
                    x: mark.width + 7
                    width: Math.max(0, Math.min(implicitWidth, offset.x - 7 - x))
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: row.modelData.name
                    font.pointSize: PanelBlocks.pt(12)
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.9)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: offset
                    objectName: "offset"
                    // Right after the name while it fits, never over the time.
                    x: Math.min(mark.width + 7 + nameWidth.advanceWidth + 7, time.x - 7 - implicitWidth)
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: row.modelData.offset
                    font.pointSize: PanelBlocks.pt(10)
                    color: Qt.rgba(1, 1, 1, 0.4)
                    TextMetrics {
                        id: nameWidth
                        text: row.modelData.name
                        font.pointSize: PanelBlocks.pt(12)
                        font.weight: Font.Medium
                    }
                }
                Text {
                    id: time
                    objectName: "time"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: row.modelData.time
                    font.pointSize: PanelBlocks.pt(13)
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
        }
    }
}
