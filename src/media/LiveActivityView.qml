import QtQuick
import Pebra.Media

// The closed notch's media activity: the cover in the wing left of the
// notch, `gap` from its edge, and the waveform in the wing right of it.
// Total width notchWidth + 2 × sideWidth; as tall as the closed notch
// (`notchHeight`). Without the waveform the right wing stays empty but keeps its
// width.
Item {
    id: root
    property var info: null
    property color waveColor: "white"
    // "bars" or "equalizer".
    property string style: "bars"
    property bool showWaveform: true
    property real notchWidth: 180
    property real sideWidth: 50
    property real gap: 8
    property real notchHeight: 32

    readonly property var snapshot: MediaPage.infoMap(info)
    // Side of the cover and width of the waveform.
    readonly property real side: Math.max(notchHeight - 12, 0)

    implicitWidth: notchWidth + 2 * sideWidth
    implicitHeight: notchHeight

    Item {
        id: leftWing
        x: 0
        y: (root.height - height) / 2
        width: root.sideWidth
        height: root.notchHeight

        ArtworkView {
            objectName: "activityArtwork"
            x: root.sideWidth - root.gap - root.side
            anchors.verticalCenter: parent.verticalCenter
            width: root.side
            height: root.side
            iconSize: 11
            radius: 6
            info: root.snapshot
        }
    }

    Item {
        id: rightWing
        x: root.sideWidth + root.notchWidth
        y: (root.height - height) / 2
        width: root.sideWidth
        height: root.notchHeight

        Loader {
            objectName: "activityWaveform"
            x: root.gap
            anchors.verticalCenter: parent.verticalCenter
            width: root.side
            height: 0.6 * root.side
            active: root.showWaveform
            sourceComponent: WaveformView {
                isPlaying: root.snapshot.isPlaying
                color: root.waveColor
                style: root.style
                barCount: 5
            }
        }
    }
}
