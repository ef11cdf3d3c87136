import QtQuick
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Settings

// The day widget: today's date, how long until the working day starts or
// ends (or that it is over), a bar through the day and its two hours.
Item {
    id: widget
    property AppSettings settings: AppSettings
    readonly property DayWidgetModel model: day

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    DayWidgetModel {
        id: day
        shown: widget.visible
        settings: widget.settings
    }

    Column {
        id: column
        width: widget.width
        spacing: 6
        Text {
            objectName: "date"
            width: parent.width
            textFormat: Text.PlainText
            text: day.dateText
            font.pointSize: PanelBlocks.pt(12.5)
            font.weight: Font.DemiBold
            color: "white"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "phase"
            width: parent.width
            textFormat: Text.PlainText
            text: day.label
            font.pointSize: PanelBlocks.pt(11.5)
            color: Qt.rgba(1, 1, 1, 0.6)
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item {
            width: parent.width
            height: 2 + bar.height
            WidgetBar {
                id: bar
                objectName: "dayBar"
                y: 2
                width: parent.width
                fraction: day.fraction
                color: Meter.day
            }
        }
        Item {
            width: parent.width
            height: startText.implicitHeight
            Text {
                id: startText
                objectName: "startHour"
                textFormat: Text.PlainText
                text: day.startText
                font.pointSize: PanelBlocks.pt(10)
                color: Qt.rgba(1, 1, 1, 0.4)
            }
            Text {
                objectName: "endHour"
                anchors.right: parent.right
                textFormat: Text.PlainText
                text: day.endText
                font.pointSize: PanelBlocks.pt(10)
                color: Qt.rgba(1, 1, 1, 0.4)
            }
        }
    }
}
