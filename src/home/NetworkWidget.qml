import QtQuick
import Pebra.Home
import Pebra.Monitor
import Pebra.Notch.Blocks

// The network widget: the download and upload rates side by side over the
// bar history of both for the last three minutes.
Item {
    id: widget
    property SystemStatsManager stats: null

    readonly property NetworkWidgetModel model: logic
    implicitHeight: column.implicitHeight

    NetworkWidgetModel {
        id: logic
        stats: widget.stats
    }

    component Speed: Row {
        property string symbol
        property string rate
        property color tint
        spacing: 4
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.symbol
            size: 9.5
            weight: Font.Bold
            color: parent.tint
        }
        Text {
            objectName: "rate"
            anchors.verticalCenter: parent.verticalCenter
            text: parent.rate
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            font.weight: Font.DemiBold
            color: "white"
            maximumLineCount: 1
            wrapMode: Text.NoWrap
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 6

        Item {
            width: parent.width
            height: Math.max(down.implicitHeight, up.implicitHeight)
            Speed {
                id: down
                objectName: "networkDown"
                width: parent.width / 2
                clip: true
                symbol: "arrow.down"
                rate: logic.down
                tint: Meter.network
            }
            Speed {
                id: up
                objectName: "networkUp"
                x: parent.width / 2
                width: parent.width / 2
                clip: true
                symbol: "arrow.up"
                rate: logic.up
                tint: Meter.pink
            }
        }

        HistoryBars {
            objectName: "networkChart"
            Accessible.ignored: true
            width: parent.width
            height: 44
            stats: widget.stats
            reading: "network"
            span: 180
            end: logic.end
        }
    }
}
