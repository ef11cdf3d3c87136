import QtQuick
import Pebra.Monitor
import Pebra.Notch.Blocks

// The detail page of one reading. Wide (the panel): the graph, a divider,
// the reading's section 244 pt wide and, for cpu and memory, a divider and
// the process list 204 pt wide, side by side. Narrow (the popover): a
// column of dark blocks. On screen it holds the page's process watcher or
// asks for the battery health (ReadingDetailModel.active).
Item {
    id: root
    property SystemStatsManager stats: null
    property string reading: "cpu"
    property bool wide: true
    readonly property ReadingDetailModel model: detail

    implicitHeight: wide ? 200 : narrow.implicitHeight

    ReadingDetailModel {
        id: detail
        stats: root.stats
        reading: root.reading
        wide: root.wide
        active: root.visible
    }

    Row {
        id: wideForm
        visible: root.wide
        spacing: 18
        height: root.height
        readonly property real side: 18 + 1 + 18 + 244 + (detail.showsProcesses ? 18 + 1 + 18 + 204 : 0)

        DetailGraph {
            objectName: "graph"
            width: Math.max(0, root.width - wideForm.side)
            model: detail
            wide: true
            chartHeight: Math.max(20, root.height - 17 - 9 - (detail.legend.length > 0 ? 15 + 9 : 0))
        }
        PanelDivider { height: root.height }
        DetailRows {
            objectName: "middle"
            width: 244
            spacing: 11
            items: detail.middle
            model: detail
        }
        PanelDivider { visible: detail.showsProcesses; height: root.height }
        ProcessList {
            objectName: "processes"
            visible: detail.showsProcesses
            width: 204
            model: detail
            wide: true
        }
    }

    Column {
        id: narrow
        visible: !root.wide
        width: root.width
        spacing: 8

        Repeater {
            model: root.wide ? [] : detail.narrowBlocks
            MonitorBlock {
                id: block
                required property string modelData
                width: narrow.width
                Loader {
                    width: parent.width
                    sourceComponent: {
                        switch (block.modelData) {
                        case "graph": return graph
                        case "cores": return cores
                        case "processes": return processes
                        case "gpuGauges": return gpu
                        case "loads": return loads
                        case "uptime": return uptime
                        default: return middle
                        }
                    }
                }
            }
        }
    }

    Component { id: graph; DetailGraph { model: detail; wide: false; chartHeight: 78 } }
    Component { id: cores; CoreRings { look: detail.cores } }
    Component { id: processes; ProcessList { model: detail; wide: false } }
    Component { id: gpu; GpuGauges { look: detail.gpuGauges; pageColor: detail.color } }
    Component { id: loads; DetailLine { row: detail.loadsRow; pageColor: detail.color } }
    Component { id: uptime; DetailLine { objectName: "uptime"; row: detail.uptimeRow; pageColor: detail.color } }
    Component { id: middle; DetailRows { spacing: 9; items: detail.middle; model: detail } }
}
