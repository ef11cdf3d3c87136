import QtQuick
import Pebra.Home
import Pebra.Notch.Blocks

// The calendar widget: today's weekday, day and month in a column, beside it
// the month grid (weekday headers, today on the accent capsule, past days
// dimmed, weekend days tinted) sharing 72 pt. A click anywhere opens the
// desktop's calendar application.
Item {
    id: widget
    readonly property bool editing: widget.LayoutMeasure.editing
    readonly property CalendarWidgetModel model: calendar

    implicitWidth: 240
    implicitHeight: 72

    CalendarWidgetModel {
        id: calendar
        shown: widget.visible
        editing: widget.editing
    }

    Column {
        id: dateColumn
        objectName: "dateColumn"
        width: 46
        Text {
            objectName: "weekday"
            textFormat: Text.PlainText
            text: calendar.weekdayText
            font.pointSize: PanelBlocks.pt(11.5)
            font.weight: Font.Medium
            color: calendar.accent
        }
        Text {
            objectName: "day"
            textFormat: Text.PlainText
            text: calendar.dayText
            font.pointSize: PanelBlocks.pt(32)
            font.weight: Font.Bold
            color: "white"
        }
        Text {
            objectName: "month"
            textFormat: Text.PlainText
            text: calendar.monthText
            font.pointSize: PanelBlocks.pt(11.5)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }

    Column {
        id: grid
        objectName: "monthGrid"
        x: dateColumn.width + 8
        width: widget.width - x
        height: 72
        readonly property real rowHeight: height / (1 + calendar.weeks.length)

        Row {
            objectName: "headers"
            width: grid.width
            height: grid.rowHeight
            Repeater {
                model: calendar.headers
                delegate: Text {
                    required property var modelData
                    width: grid.width / 7
                    height: grid.rowHeight
                    textFormat: Text.PlainText
                    text: modelData.text
                    color: modelData.color
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pointSize: PanelBlocks.pt(9)
                    font.weight: Font.Medium
                }
            }
        }

        Repeater {
            model: calendar.weeks
            delegate: Row {
                required property var modelData
                objectName: "week"
                width: grid.width
                height: grid.rowHeight
                Repeater {
                    model: modelData
                    delegate: Item {
                        required property var modelData
                        objectName: modelData.today ? "today" : "cell"
                        width: grid.width / 7
                        height: grid.rowHeight
                        Rectangle {
                            visible: modelData.today
                            anchors.centerIn: parent
                            width: 17
                            height: parent.height
                            radius: height / 2
                            color: calendar.accent
                        }
                        Text {
                            anchors.fill: parent
                            textFormat: Text.PlainText
                            text: modelData.text
                            color: modelData.color
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.pointSize: PanelBlocks.pt(9)
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }
    }

    MouseArea {
        objectName: "calendarTap"
        anchors.fill: parent
        onClicked: calendar.open()
    }
}
