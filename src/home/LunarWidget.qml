import QtQuick
import Pebra.Home
import Pebra.Notch.Blocks

// The lunar widget: today's lunar day in large digits over its month, beside
// them the stem-branch names of the year and the day and the days to the
// lunar New Year.
Item {
    id: widget
    readonly property LunarWidgetModel model: lunar

    implicitWidth: 240
    implicitHeight: Math.max(left.height, right.y + right.height)

    LunarWidgetModel {
        id: lunar
        shown: widget.visible
    }

    Column {
        id: left
        objectName: "lunarDay"
        width: Math.max(52, dayNumber.implicitWidth, monthText.implicitWidth)
        Text {
            id: dayNumber
            objectName: "dayNumber"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: lunar.dayText
            font.pointSize: PanelBlocks.pt(34)
            font.weight: Font.Bold
            color: "white"
        }
        Text {
            id: monthText
            objectName: "monthLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            textFormat: Text.PlainText
            text: lunar.monthLabel
            font.pointSize: PanelBlocks.pt(11.5)
            font.weight: Font.DemiBold
            color: lunar.accent
        }
    }

    Column {
        id: right
        x: left.width + 12
        y: 5
        width: Math.max(0, widget.width - x)
        spacing: 3
        Repeater {
            model: [
                { name: "yearLine", text: lunar.yearLine, color: Qt.rgba(1, 1, 1, 0.9) },
                { name: "dayLine", text: lunar.dayLine, color: Qt.rgba(1, 1, 1, 0.55) },
                { name: "newYearLine", text: lunar.newYearLine, color: lunar.accent }
            ]
            delegate: Text {
                required property var modelData
                objectName: modelData.name
                width: right.width
                textFormat: Text.PlainText
                text: modelData.text
                color: modelData.color
                font.pointSize: PanelBlocks.pt(11.5)
                font.weight: Font.Medium
                maximumLineCount: 1
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: PanelBlocks.pt(11.5 * 0.85)
            }
        }
    }
}
