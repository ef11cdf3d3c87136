import QtQuick
import Pebra.Media

// The animated bar waveform. Bars follow a fixed pattern per bar (no audio
// is read); they move only while `isPlaying` and the view is shown, and rest
// at 3 points otherwise. The row is built for the view's size: nothing while
// it has none. Clicks pass through to what lies behind.
Item {
    id: root
    property bool isPlaying: false
    property color color: "white"
    // "bars" or "equalizer".
    property string style: "bars"
    property int barCount: 12
    readonly property alias motion: motion

    WaveformMotion {
        id: motion
        width: root.width
        height: root.height
        playing: root.isPlaying
        color: root.color
        style: root.style
        barCount: root.barCount
        active: root.visible
    }

    // One painted item for the whole row: a frame repaints it alone.
    WaveformBars {
        objectName: "waveformBars"
        motion: motion
        x: -overhang
        width: root.width + 2 * overhang
        height: root.height
    }
}
