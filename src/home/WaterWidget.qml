import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Settings

// The water widget: today's glasses against the goal with the buttons for
// one less and one more, a cell per glass of the goal, and the status.
Item {
    id: widget
    property AppSettings settings: null
    property WaterLog water: HomeModels.waterLog
    // The layout editor's previews do not bring the log to today.
    readonly property bool editing: widget.LayoutMeasure.editing

    readonly property WaterWidgetModel model: logic
    implicitHeight: column.implicitHeight

    WaterWidgetModel {
        id: logic
        water: widget.water
        settings: widget.settings
        shown: widget.visible && !widget.editing
    }

    Column {
        id: column
        width: parent.width
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(countText.implicitHeight, 26)

            Text {
                id: countText
                objectName: "waterCount"
                anchors.verticalCenter: parent.verticalCenter
                text: logic.count
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(25)
                font.weight: Font.Bold
                color: "white"
            }
            Text {
                objectName: "waterGoal"
                x: countText.width + 5
                width: Math.max(0, less.x - x - 5)
                anchors.baseline: countText.baseline
                text: logic.goalText
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(11.5)
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.55)
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            WidgetIcon {
                id: less
                objectName: "waterLess"
                x: more.x - 5 - width
                anchors.verticalCenter: parent.verticalCenter
                symbol: "minus"
                size: 13
                box: 26
                help: (L10n.revision, L10n.text("widget.water.less"))
                opacity: logic.minusOpacity
                onClicked: logic.add(-1)
            }
            WidgetIcon {
                id: more
                objectName: "waterMore"
                x: parent.width - width
                anchors.verticalCenter: parent.verticalCenter
                symbol: "plus"
                size: 15
                box: 26
                help: (L10n.revision, L10n.text("widget.water.more"))
                onClicked: logic.add(1)
            }
        }

        Row {
            id: cells
            objectName: "waterCells"
            width: parent.width
            height: 16
            spacing: 4
            Repeater {
                // One delegate per cell of the goal, so a new count animates.
                model: logic.goal
                delegate: Rectangle {
                    id: cell
                    required property int index
                    objectName: "waterCell" + index
                    readonly property bool filled: logic.cells[index] === true
                    width: Math.max(0, (cells.width - cells.spacing * (logic.goal - 1)) / logic.goal)
                    height: 16
                    radius: 3
                    color: Qt.rgba(Meter.network.r, Meter.network.g, Meter.network.b, 0.2)
                    Rectangle {
                        anchors.fill: parent
                        radius: 3
                        color: Meter.network
                        opacity: cell.filled ? 1 : 0
                        SpringBehavior on opacity { response: 0.25; dampingFraction: 1; epsilon: 0.005 }
                    }
                }
            }
        }

        Text {
            objectName: "waterStatus"
            width: parent.width
            text: logic.status
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            color: Qt.rgba(1, 1, 1, 0.5)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
