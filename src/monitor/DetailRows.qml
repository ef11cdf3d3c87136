import QtQuick
import Pebra.Home
import Pebra.Monitor
import Pebra.Notch.Blocks

// The rows of a section (ReadingDetailModel.middle), stacked from the
// leading edge; the cores and graphics rows draw the model's own looks.
Column {
    id: rows
    property var items: []
    property ReadingDetailModel model: null

    Repeater {
        model: rows.items.length
        Loader {
            id: slot
            required property int index
            readonly property var row: rows.items[index] || ({})
            width: rows.width
            sourceComponent: {
                switch (row.kind) {
                case "bar": return bar
                case "gauges": return gauges
                case "cores": return coreRings
                case "gpuGauges": return gpuGauges
                case "stack": return stack
                default: return line
                }
            }
            Component {
                id: line
                DetailLine { row: slot.row; pageColor: rows.model ? rows.model.color : "white" }
            }
            Component {
                id: bar
                WidgetBar {
                    fraction: slot.row.fraction || 0
                    color: slot.row.color || "white"
                    SpringBehavior on fraction { response: 0.5; dampingFraction: 1; epsilon: 0.005 }
                }
            }
            Component {
                id: gauges
                GaugeRow { gauges: slot.row.gauges || []; spread: slot.row.spread === true }
            }
            Component {
                id: coreRings
                CoreRings { look: rows.model ? rows.model.cores : ({}) }
            }
            Component {
                id: gpuGauges
                GpuGauges { look: rows.model ? rows.model.gpuGauges : ({}); pageColor: rows.model ? rows.model.color : "white" }
            }
            Component {
                id: stack
                Column {
                    spacing: 7
                    Repeater {
                        model: (slot.row.rows || []).length
                        DetailLine {
                            required property int index
                            width: parent ? parent.width : 0
                            row: slot.row.rows[index]
                        }
                    }
                }
            }
        }
    }
}
