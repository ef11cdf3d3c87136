import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Productivity

// The focus-timer widget: the time left and the phase in its colour, the
// elapsed share as a bar, and play or pause, reset and skip. Pause stops
// the timer and keeps the time left.
Column {
    id: widget
    property PomodoroManager pomodoro: null
    readonly property string mode: pomodoro ? pomodoro.mode : "focus"
    readonly property bool running: pomodoro ? pomodoro.running : false
    readonly property color tint: PomodoroPage.color(mode)

    spacing: 4

    Item {
        width: widget.width
        height: time.implicitHeight
        Text {
            id: time
            objectName: "pomodoroTime"
            text: widget.pomodoro ? widget.pomodoro.timeString : "00:00"
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(25)
            font.weight: Font.Bold
            color: "white"
        }
        Text {
            objectName: "pomodoroPhase"
            x: time.implicitWidth + 7
            width: Math.max(0, parent.width - x)
            anchors.baseline: time.baseline
            text: (L10n.revision, PomodoroPage.title(widget.mode))
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            font.weight: Font.DemiBold
            color: widget.tint
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
    }

    WidgetBar {
        objectName: "pomodoroBar"
        width: widget.width
        fraction: widget.pomodoro ? widget.pomodoro.fraction : 0
        color: widget.tint
    }

    Row {
        x: -6
        spacing: 4
        WidgetIcon {
            objectName: "pomodoroPlay"
            symbol: widget.running ? "pause.fill" : "play.fill"
            size: 15
            box: 26
            onClicked: {
                if (!widget.pomodoro)
                    return
                if (widget.running)
                    widget.pomodoro.pause()
                else
                    widget.pomodoro.start()
            }
        }
        WidgetIcon {
            objectName: "pomodoroReset"
            symbol: "arrow.counterclockwise"
            size: 13
            box: 26
            onClicked: if (widget.pomodoro) widget.pomodoro.reset()
        }
        WidgetIcon {
            objectName: "pomodoroSkip"
            symbol: "forward.end.fill"
            size: 13
            box: 26
            onClicked: if (widget.pomodoro) widget.pomodoro.skip()
        }
    }
}
