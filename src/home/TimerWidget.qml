import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks

// The timer widget: presets while idle; the time left, the end's clock time,
// a draining bar, "+1 min" and Stop while a countdown runs; "Time is up"
// with its length, Again and Close when it has ended.
Item {
    id: widget
    property QuickTimer timer: HomeModels.quickTimer
    readonly property string face: timer ? timer.face : "idle"

    implicitHeight: face === "idle" ? idle.implicitHeight : face === "done" ? done.implicitHeight : running.implicitHeight

    CountdownTicker {
        id: ticker
        timer: widget.timer
        end: widget.timer ? widget.timer.end : new Date(NaN)
        total: widget.timer ? widget.timer.total : 0
        shown: widget.visible && widget.face === "running"
    }

    // One preset: the minutes over "min" on a rounded tile.
    component TimerChoice: PressScaleButton {
        id: choice
        property int minutes
        height: 38
        Rectangle {
            anchors.fill: parent
            radius: 9
            color: Qt.rgba(1, 1, 1, choice.hovering ? 0.2 : 0.1)
        }
        Column {
            anchors.centerIn: parent
            spacing: -1
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: String(choice.minutes)
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(15)
                font.weight: Font.Bold
                color: "white"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: (L10n.revision, L10n.text("widget.timer.unit"))
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(9)
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.5)
            }
        }
    }

    Column {
        id: idle
        objectName: "timerIdle"
        visible: widget.face === "idle"
        width: parent.width
        spacing: 8
        WidgetNote {
            width: parent.width
            text: (L10n.revision, L10n.text("widget.timer.hint"))
        }
        Row {
            id: presets
            width: parent.width
            spacing: 5
            Repeater {
                model: widget.timer ? widget.timer.presets : []
                delegate: TimerChoice {
                    required property int modelData
                    objectName: "timerChoice." + modelData
                    minutes: modelData
                    width: (presets.width - 3 * presets.spacing) / 4
                    onClicked: widget.timer.start(modelData)
                }
            }
        }
    }

    Column {
        id: done
        objectName: "timerDone"
        visible: widget.face === "done"
        width: parent.width
        spacing: 4
        Text {
            width: parent.width
            text: (L10n.revision, L10n.text("widget.timer.done"))
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(20)
            font.weight: Font.Bold
            color: Meter.warning
            maximumLineCount: 1
            elide: Text.ElideRight
        }
        Text {
            objectName: "timerRang"
            text: (L10n.revision, widget.timer ? widget.timer.rangText : "")
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11.5)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.55)
        }
        Row {
            topPadding: 3
            spacing: 6
            PanelChip {
                objectName: "timerAgain"
                title: (L10n.revision, L10n.text("widget.timer.again"))
                onClicked: widget.timer.start(widget.timer.rang)
            }
            PanelChip {
                objectName: "timerClose"
                title: (L10n.revision, L10n.text("widget.timer.close"))
                onClicked: {
                    widget.timer.quiet()
                    widget.timer.clearRang()
                }
            }
        }
    }

    Column {
        id: running
        objectName: "timerRunning"
        visible: widget.face === "running"
        width: parent.width
        spacing: 4
        Row {
            spacing: 7
            Text {
                id: left
                objectName: "timerLeft"
                text: ticker.text
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(25)
                font.weight: Font.Bold
                color: "white"
            }
            Text {
                objectName: "timerEnd"
                anchors.baseline: left.baseline
                text: ticker.endText
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(11)
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.5)
            }
        }
        WidgetBar {
            objectName: "timerBar"
            width: parent.width
            fraction: ticker.fraction
            color: Meter.storage
        }
        Row {
            topPadding: 2
            spacing: 6
            PanelChip {
                objectName: "timerMore"
                title: (L10n.revision, L10n.text("widget.timer.more"))
                onClicked: widget.timer.addMinute()
            }
            PanelChip {
                objectName: "timerStop"
                title: (L10n.revision, L10n.text("widget.timer.stop"))
                onClicked: widget.timer.stop()
            }
        }
    }
}
