import QtQuick
import QtQuick.Controls
import Pebra.Core
import Pebra.Home
import Pebra.Monitor
import Pebra.Notch.Blocks

// The popover of a menu-bar item, always dark: the reading's narrow detail
// page, then the launch row (a button per system tool the panel found, 22 pt
// squares with at least 2 pt between them, and the settings button), 8 pt
// apart and inset 8 pt, 290 pt wide, on the monitor's ground with 18-pt
// corners and a faint inner border.
Rectangle {
    id: root
    property SystemStatsManager stats: null
    property string reading: "cpu"
    property MonitorPanel panel: null

    implicitWidth: 290
    implicitHeight: column.implicitHeight + 16
    radius: 18
    color: MonitorKit.ground

    component Tip: ToolTip {
        id: tip
        property string help
        delay: 600
        contentItem: Text {
            text: tip.help
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            color: "white"
        }
        background: Rectangle {
            radius: 5
            color: Qt.rgba(0.15, 0.15, 0.15, 0.96)
            border.color: Qt.rgba(1, 1, 1, 0.15)
        }
    }

    Column {
        id: column
        x: 8
        y: 8
        width: root.width - 16
        spacing: 8

        ReadingDetail {
            objectName: "detail"
            width: parent.width
            stats: root.stats
            reading: root.reading
            wide: false
        }

        MonitorBlock {
            objectName: "launchRow"
            width: parent.width

            Row {
                id: row
                width: parent.width
                height: 26
                readonly property var tools: root.panel ? root.panel.tools : []
                // Flexible spacers of at least 2 pt after each tool button.
                readonly property real gap: Math.max(2, (width - 26 - tools.length * 22) / Math.max(1, tools.length))

                Repeater {
                    model: row.tools
                    delegate: Item {
                        width: 22 + row.gap
                        height: row.height
                        PressScaleButton {
                            id: tool
                            objectName: "tool_" + modelData.id
                            width: 22
                            height: 22
                            anchors.verticalCenter: parent.verticalCenter
                            Accessible.name: modelData.name
                            Accessible.role: Accessible.Button
                            onClicked: root.panel.launch(modelData.id)
                            Image {
                                anchors.fill: parent
                                source: modelData.icon
                                sourceSize: Qt.size(44, 44)
                                fillMode: Image.PreserveAspectFit
                                smooth: true
                            }
                            Tip {
                                visible: tool.hovering
                                help: modelData.name
                            }
                        }
                    }
                }

                WidgetIcon {
                    id: settingsButton
                    objectName: "settingsButton"
                    symbol: "gearshape.fill"
                    size: 15
                    box: 26
                    help: ""
                    onClicked: root.panel.openSettings()
                    Tip {
                        visible: settingsButton.hovering
                        help: (L10n.revision, L10n.text("menu.settings"))
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)
    }
}
