import QtQuick
import Pebra.Monitor

// One ring per core, `ringSize` square and 3.5 pt wide, spread over the
// width at least 2 pt apart; then the efficiency and performance legends.
Column {
    id: cores
    property var look: ({ rings: [], ringSize: 17, legends: [] })
    readonly property var rings: look.rings || []
    readonly property real size: look.ringSize || 17

    spacing: 8

    Item {
        id: ringRow
        objectName: "ringRow"
        width: cores.width
        height: cores.size
        visible: cores.rings.length > 0
        Accessible.ignored: true
        readonly property int count: cores.rings.length
        readonly property real gap: count > 1 ? Math.max(2, (width - count * cores.size) / (count - 1)) : 0
        Repeater {
            model: ringRow.count
            Ring {
                required property int index
                readonly property var ring: cores.rings[index] || ({})
                x: index * (cores.size + ringRow.gap)
                width: cores.size
                height: cores.size
                fraction: ring.fraction || 0
                color: ring.color || "white"
                line: 3.5
            }
        }
    }

    Repeater {
        model: (cores.look.legends || []).length
        DetailLine {
            required property int index
            width: cores.width
            row: cores.look.legends[index]
        }
    }
}
