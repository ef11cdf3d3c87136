import QtQuick
import QtQuick.Layouts
import Pebra.Notch.Blocks
import Pebra.Media

// Every panel building block in its states, white on black.
Rectangle {
    id: gallery
    width: 640
    height: 600
    color: "black"

    property int chipClicks: 0
    property int rowClicks: 0
    property var fakeNowPlaying: ({ info: { source: "org.example.Player" } })
    property var emptyNowPlaying: ({ info: { source: "" } })

    Column {
        x: 20
        y: 16
        spacing: 14

        PanelTitle { objectName: "title"; icon: "dot.radiowaves.left.and.right"; text: "Connected" }
        PanelTitle { objectName: "titleLong"; icon: "tray.full.fill"; text: "A title far too long to fit in its place"; width: 160 }

        Row {
            spacing: 8
            PanelChip { objectName: "chipOff"; title: "All"; onClicked: gallery.chipClicks++ }
            PanelChip { objectName: "chipHover"; title: "Hovered" }
            PanelChip { objectName: "chipOn"; title: "Active"; on: true }
            PanelChip { objectName: "chipPressed"; title: "Pressed" }
        }

        Column {
            spacing: 4
            width: 280
            PanelRow {
                objectName: "rowPlain"; width: parent.width; height: 34
                onClicked: gallery.rowClicks++
                Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "Row"; color: "white"; textFormat: Text.PlainText; font.pointSize: PanelBlocks.pt(12) }
            }
            PanelRow {
                objectName: "rowHover"; width: parent.width; height: 34
                Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "Row under the pointer"; color: "white"; textFormat: Text.PlainText; font.pointSize: PanelBlocks.pt(12) }
            }
            PanelRow {
                objectName: "rowSelected"; selected: true; width: parent.width; height: 34
                Text { x: 10; anchors.verticalCenter: parent.verticalCenter; text: "Selected row"; color: "white"; textFormat: Text.PlainText; font.pointSize: PanelBlocks.pt(12) }
            }
        }

        Row {
            spacing: 16
            SourceBadge { objectName: "badge"; nowPlaying: gallery.fakeNowPlaying }
            SourceBadge { objectName: "badgeEmpty"; nowPlaying: gallery.emptyNowPlaying }
            Row {
                spacing: 6
                Repeater {
                    model: ["cpu", "memory", "storage", "battery", "temp", "day", "gpu", "fans", "network", "pink", "warning"]
                    Rectangle { width: 14; height: 14; radius: 3; color: Meter[modelData] }
                }
            }
        }

        Row {
            spacing: 10
            Repeater {
                model: ["music.note", "timer", "house", "tray.full.fill", "translate", "dot.radiowaves.left.and.right",
                        "checklist", "chart.bar.fill", "hourglass", "note.text", "doc.on.clipboard", "pin", "keyboard",
                        "arrow.clockwise", "eye", "gearshape", "battery.100", "no.such.symbol"]
                Symbol { name: modelData; size: 16; color: Qt.rgba(1, 1, 1, 0.85) }
            }
        }

        Rectangle {
            width: 600
            height: 150
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 0.15)

            PanelColumns {
                objectName: "columns"
                anchors.fill: parent
                anchors.margins: 1
                parts: ["cover", "player"]
                spacing: 12
                divided: true
                column: Component {
                    Item {
                        property string partId
                        implicitWidth: 180
                        PanelTitle { x: 8; y: 8; icon: partId === "cover" ? "photo" : "play.fill"; text: partId }
                    }
                }
            }
        }

        Rectangle {
            width: 600
            height: 110
            color: "transparent"
            border.color: Qt.rgba(1, 1, 1, 0.15)
            PanelEmpty { objectName: "empty"; anchors.fill: parent; icon: "doc.on.clipboard"; text: "Nothing copied yet" }
        }
    }
}
