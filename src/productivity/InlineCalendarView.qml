import QtQuick
import QtQuick.Layouts
import Pebra.Notch.Blocks
import Pebra.Productivity

// The inline date picker: four quick chips, a day stepper and the hour and
// minute boxes. Every control writes the picker's moment at once; the texts
// are read back from it.
ColumnLayout {
    id: root
    property InlineCalendar calendar: null
    spacing: 9

    component Chip: Item {
        id: chip
        property string label
        signal clicked()
        implicitWidth: text.implicitWidth + 20
        implicitHeight: text.implicitHeight + 10
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.10)
        }
        Text {
            id: text
            anchors.centerIn: parent
            text: chip.label
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.85)
        }
        TapHandler { onTapped: chip.clicked() }
    }

    component StepButton: Item {
        id: step
        property string symbol
        signal clicked()
        implicitWidth: 28
        implicitHeight: 26
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.08)
        }
        Symbol {
            anchors.fill: parent
            name: step.symbol
            size: 11
            weight: Font.Bold
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        TapHandler { onTapped: step.clicked() }
    }

    component TinyButton: Item {
        id: tiny
        property string symbol
        signal clicked()
        implicitWidth: 24
        implicitHeight: 24
        Symbol {
            anchors.fill: parent
            name: tiny.symbol
            size: 10
            weight: Font.Bold
            color: Qt.rgba(1, 1, 1, 0.75)
        }
        TapHandler { onTapped: tiny.clicked() }
    }

    component TimeBox: Item {
        id: box
        property string value
        property int step: 1
        signal moved(int by)
        implicitWidth: boxRow.implicitWidth + 12
        implicitHeight: boxRow.implicitHeight + 8
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.07)
        }
        Row {
            id: boxRow
            anchors.centerIn: parent
            spacing: 4
            TinyButton { objectName: "minus"; symbol: "minus"; onClicked: box.moved(-box.step) }
            Text {
                width: 24
                height: 24
                text: box.value
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.pointSize: PanelBlocks.pt(14)
                font.weight: Font.DemiBold
                color: "white"
            }
            TinyButton { objectName: "plus"; symbol: "plus"; onClicked: box.moved(box.step) }
        }
    }

    Row {
        objectName: "chips"
        spacing: 6
        Repeater {
            model: root.calendar ? root.calendar.chips : []
            Chip {
                required property string modelData
                required property int index
                objectName: "chip" + index
                label: modelData
                onClicked: root.calendar.chip(index)
            }
        }
    }

    Item {
        Layout.fillWidth: true
        implicitHeight: dayRow.implicitHeight + 12
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(1, 1, 1, 0.06)
        }
        RowLayout {
            id: dayRow
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 4
            anchors.topMargin: 6
            anchors.bottomMargin: 6
            spacing: 10
            StepButton { objectName: "dayBack"; symbol: "chevron.left"; onClicked: root.calendar.addDay(-1) }
            Text {
                objectName: "dayText"
                Layout.fillWidth: true
                text: root.calendar ? root.calendar.dayText : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.pointSize: PanelBlocks.pt(14)
                font.weight: Font.DemiBold
                color: "white"
                elide: Text.ElideRight
            }
            StepButton { objectName: "dayForward"; symbol: "chevron.right"; onClicked: root.calendar.addDay(1) }
        }
    }

    RowLayout {
        spacing: 8
        Symbol {
            name: "clock"
            size: 11
            weight: Font.Normal
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        TimeBox {
            objectName: "hourBox"
            value: root.calendar ? root.calendar.hourText : ""
            step: 1
            onMoved: (by) => root.calendar.adjustHour(by)
        }
        Text {
            text: ":"
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(13)
            font.weight: Font.Bold
            color: Qt.rgba(1, 1, 1, 0.4)
        }
        TimeBox {
            objectName: "minuteBox"
            value: root.calendar ? root.calendar.minuteText : ""
            step: 5
            onMoved: (by) => root.calendar.adjustMinute(by)
        }
        Item { Layout.fillWidth: true }
    }
}
