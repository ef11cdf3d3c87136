import QtQuick
import Pebra.Home
import Pebra.Monitor
import Pebra.Notch.Blocks

// One cell of the system page: the title, the value line and the meter
// bar, or for the network the download and upload rows. The whole slot
// takes the click.
PressScaleButton {
    id: cell
    property var look: ({})

    PanelTitle {
        x: 0
        y: 0
        width: cell.width
        icon: cell.look.symbol || ""
        text: cell.look.title || ""
    }

    // Value line, centred in the room between the title and the bar.
    Item {
        visible: !cell.look.speeds
        x: 0
        y: 14
        width: cell.width
        height: cell.height - 14 - 5 - 8
        Text {
            id: value
            objectName: "cellValue"
            anchors.verticalCenter: parent.verticalCenter
            text: cell.look.value || ""
            textFormat: Text.PlainText
            color: "white"
            font.pointSize: PanelBlocks.pt(23)
            font.weight: Font.Bold
            maximumLineCount: 1
            wrapMode: Text.NoWrap
        }
        Text {
            objectName: "cellDetail"
            x: value.width + 7
            width: Math.max(0, cell.width - x)
            anchors.baseline: value.baseline
            text: cell.look.detail || ""
            textFormat: Text.PlainText
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pointSize: PanelBlocks.pt(11)
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: PanelBlocks.pt(11 * 0.85)
            elide: Text.ElideRight
        }
    }
    WidgetBar {
        objectName: "cellBar"
        visible: !cell.look.speeds
        x: 0
        y: cell.height - 8 - 5
        width: cell.width
        fraction: cell.look.fraction || 0
        color: cell.look.barColor || "white"
        SpringBehavior on fraction { response: 0.5; dampingFraction: 1; epsilon: 0.005 }
    }

    Column {
        visible: cell.look.speeds === true
        x: 0
        y: cell.height - 4 - height
        width: cell.width
        SpeedRow { objectName: "downRow"; width: parent.width; symbol: "arrow.down"; text: cell.look.down || ""; tint: cell.look.downColor || "white" }
        SpeedRow { objectName: "upRow"; width: parent.width; symbol: "arrow.up"; text: cell.look.up || ""; tint: cell.look.upColor || "white" }
    }
}
