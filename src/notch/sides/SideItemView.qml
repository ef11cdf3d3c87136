import QtQuick
import Pebra.Home
import Pebra.Notch.Blocks

// One side item, drawn from its look (SidesActivity.look).
Item {
    id: root
    property var look: ({ kind: "none" })
    readonly property string kind: look.kind || "none"

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        anchors.centerIn: parent
        sourceComponent: root.kind === "label" ? labelView
                       : root.kind === "battery" ? batteryView
                       : root.kind === "meter" ? meterView
                       : root.kind === "weather" ? weatherView
                       : null
    }

    Component {
        id: labelView
        SideLabel { icon: root.look.icon; tint: root.look.tint; text: root.look.text }
    }
    Component {
        id: batteryView
        Row {
            spacing: 5
            BatteryMark {
                anchors.verticalCenter: parent.verticalCenter
                fraction: root.look.fraction
                fillWidth: root.look.fillWidth
                color: root.look.markColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.look.text
                textFormat: Text.PlainText
                color: root.look.textColor
                font.pointSize: PanelBlocks.pt(12.5)
                font.weight: Font.DemiBold
            }
        }
    }
    Component {
        id: meterView
        SideMeter {
            fraction: root.look.fraction
            trackColor: root.look.trackColor
            arcColor: root.look.arcColor
            text: root.look.text
        }
    }
    Component {
        id: weatherView
        Row {
            spacing: 4
            WeatherIcon {
                objectName: "sideWeatherIcon"
                anchors.verticalCenter: parent.verticalCenter
                now: ({ icon: root.look.symbol })
                size: 13
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.look.text
                textFormat: Text.PlainText
                color: root.look.color
                font.pointSize: PanelBlocks.pt(12.5)
                font.weight: Font.DemiBold
            }
        }
    }
}
