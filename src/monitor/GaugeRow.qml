import QtQuick
import Pebra.Monitor

// Gauges side by side across the offered width: spread out with the room
// shared between them (`spread`), or centred 18 pt apart.
Item {
    id: row
    property var gauges: []
    property bool spread: true
    readonly property int count: gauges.length
    readonly property real gap: spread ? Math.max(2, count > 1 ? (width - count * 58) / (count - 1) : 0) : 18
    readonly property real start: spread ? 0 : (width - (count * 58 + Math.max(0, count - 1) * 18)) / 2

    implicitHeight: 58
    height: 58

    Repeater {
        model: row.count
        Gauge {
            required property int index
            readonly property var look: row.gauges[index] || ({})
            x: row.start + index * (58 + row.gap)
            value: look.value || ""
            label: look.label || ""
            fraction: look.fraction || 0
            color: look.color || "white"
        }
    }
}
