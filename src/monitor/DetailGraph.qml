import QtQuick
import Pebra.Monitor
import Pebra.Notch.Blocks

// The graph of a detail page: the header (narrow: the reading's title; the
// headline; wide: the span buttons), the chart, the legend and, narrow,
// the span buttons centred under it.
Column {
    id: graph
    property ReadingDetailModel model: null
    property bool wide: true
    property real chartHeight: 78

    spacing: 9

    Item {
        width: graph.width
        height: 17
        DetailText {
            id: title
            visible: !graph.wide
            width: graph.wide ? 0 : Math.min(implicitWidth, graph.width / 2)
            height: parent.height
            size: 13
            font.weight: Font.DemiBold
            text: graph.model ? graph.model.title : ""
            color: graph.model ? graph.model.color : "white"
        }
        DetailText {
            objectName: "headline"
            x: graph.wide ? 0 : title.width + 8
            width: graph.wide ? Math.min(implicitWidth, graph.width - spansWide.width - 4)
                              : graph.width - title.width - 8
            height: parent.height
            horizontalAlignment: graph.wide ? Text.AlignLeft : Text.AlignRight
            size: 13
            font.weight: Font.DemiBold
            text: graph.model ? graph.model.headline : ""
        }
        SpanButtons {
            id: spansWide
            visible: graph.wide
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            model: graph.model
            wide: true
        }
    }

    HistoryBars {
        objectName: "chart"
        Accessible.ignored: true
        width: graph.width
        height: graph.chartHeight
        stats: graph.model ? graph.model.stats : null
        reading: graph.model ? graph.model.reading : "cpu"
        span: graph.model ? graph.model.span : 180
    }

    Item {
        id: legend
        visible: rows.length > 0
        readonly property var rows: graph.model ? graph.model.legend : []
        readonly property bool stacked: graph.model ? graph.model.legendStacked : false
        width: graph.width
        height: rows.length === 0 ? 0 : stacked ? rows.length * 15 + (rows.length - 1) * 5 : 15
        Repeater {
            model: legend.rows.length
            DetailLine {
                required property int index
                x: legend.stacked ? 0 : index * (width + 12)
                y: legend.stacked ? index * 20 : 0
                width: legend.stacked ? legend.width : (legend.width - 12 * (legend.rows.length - 1)) / legend.rows.length
                row: legend.rows[index]
            }
        }
    }

    Item {
        visible: !graph.wide
        width: graph.width
        height: spansNarrow.height
        SpanButtons {
            id: spansNarrow
            anchors.horizontalCenter: parent.horizontalCenter
            model: graph.model
            wide: false
        }
    }
}
