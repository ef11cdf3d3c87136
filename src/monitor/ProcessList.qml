import QtQuick
import Pebra.Core
import Pebra.Monitor
import Pebra.Notch.Blocks

// The busiest programs: a fixed number of 18-pt rows (icon, name, value),
// empty rows keeping their place; narrow, under a "Processes" title.
Column {
    id: list
    property ReadingDetailModel model: null
    property bool wide: true
    spacing: 6

    DetailLine {
        visible: !list.wide
        width: list.width
        row: ({ kind: "title", label: (L10n.revision, L10n.text("sys.processes")), value: "" })
        pageColor: list.model ? list.model.color : "white"
    }

    Repeater {
        model: list.model ? list.model.processes.length : 0
        Item {
            id: processRow
            required property int index
            readonly property var row: list.model.processes[index] || ({ filler: true })
            objectName: "process" + index
            width: list.width
            height: 18

            Image {
                id: icon
                visible: !processRow.row.filler
                width: 17
                height: 17
                anchors.verticalCenter: parent.verticalCenter
                sourceSize: Qt.size(34, 34)
                asynchronous: false
                smooth: true
                source: processRow.row.filler ? "" : AppIcons.url(processRow.row.path)
            }
            DetailText {
                objectName: "processName"
                visible: !processRow.row.filler
                x: 25
                width: Math.max(0, processRow.width - x - value.width - 4)
                height: parent.height
                text: processRow.row.name || ""
                color: Qt.rgba(1, 1, 1, 0.92)
            }
            DetailText {
                id: value
                objectName: "processValue"
                visible: !processRow.row.filler
                anchors.right: parent.right
                width: implicitWidth
                height: parent.height
                text: processRow.row.value || ""
                font.weight: Font.DemiBold
            }
        }
    }
}
