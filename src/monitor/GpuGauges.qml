import QtQuick
import Pebra.Monitor

// The graphics gauges, under their title where the page shows one.
Column {
    id: gpu
    property var look: ({ titled: false, title: "", gauges: [] })
    property color pageColor: "white"
    spacing: 9

    DetailLine {
        visible: gpu.look.titled === true
        width: gpu.width
        row: ({ kind: "title", label: gpu.look.title, value: "" })
        pageColor: gpu.pageColor
    }
    GaugeRow {
        width: gpu.width
        gauges: gpu.look.gauges || []
        spread: true
    }
}
