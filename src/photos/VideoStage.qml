import QtQuick
import QtQuick.Layouts
import QtMultimedia
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Photos

// A server video in place: the poster with a play mark until it is ready,
// then the picture; a tap starts, pauses or plays it, or retries after a
// failure. While ready, the control row: play or pause, the elapsed time,
// the seek bar, the length and the sound switch. Another item, or the stage
// going away, stops playback.
ColumnLayout {
    id: stage
    property var photo
    // The photo client; the shared one unless given.
    property QtObject drive: null
    // What shows until the video is ready.
    property Component poster
    readonly property VideoModel model: video

    spacing: 8

    VideoModel {
        id: video
        drive: stage.drive
        photo: stage.photo
        output: picture
    }
    onVisibleChanged: if (!visible) video.stop()
    Component.onDestruction: video.stop()

    Item {
        objectName: "stageArea"
        Layout.fillWidth: true
        Layout.fillHeight: true

        VideoOutput {
            id: picture
            objectName: "stagePicture"
            anchors.fill: parent
            visible: video.phase === "ready"
            fillMode: VideoOutput.PreserveAspectFit
        }
        Loader {
            objectName: "stagePoster"
            anchors.fill: parent
            active: video.phase !== "ready"
            sourceComponent: stage.poster
        }

        Rectangle {
            objectName: "failedBadge"
            anchors.centerIn: parent
            visible: video.badge === "failed"
            width: failedText.implicitWidth + 2 * 12
            height: failedText.implicitHeight + 2 * 7
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.7)
            Text {
                id: failedText
                anchors.centerIn: parent
                text: (L10n.revision, L10n.text("video.failed"))
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(12)
                font.weight: Font.Medium
                color: "white"
            }
        }
        Rectangle {
            objectName: "loadingBadge"
            anchors.centerIn: parent
            visible: video.badge === "loading"
            width: spinner.width + 2 * 14
            height: width
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.55)
            PanelSpinner {
                id: spinner
                anchors.centerIn: parent
            }
        }
        Rectangle {
            objectName: "playBadge"
            anchors.centerIn: parent
            visible: video.badge === "play"
            width: 58
            height: 58
            radius: 29
            color: Qt.rgba(0, 0, 0, 0.55)
            Accessible.role: Accessible.Graphic
            Accessible.name: (L10n.revision, L10n.text("video.play"))
            Symbol {
                anchors.centerIn: parent
                anchors.horizontalCenterOffset: 2
                name: "play.fill"
                size: 24
            }
        }

        MouseArea {
            objectName: "stageTap"
            anchors.fill: parent
            onClicked: video.tap()
        }
    }

    RowLayout {
        objectName: "controlRow"
        visible: video.phase === "ready"
        Layout.fillWidth: true
        Layout.fillHeight: false
        Layout.preferredHeight: 24
        spacing: 10

        WidgetIcon {
            objectName: "playIcon"
            symbol: video.playing ? "pause.fill" : "play.fill"
            size: 13
            box: 26
            help: (L10n.revision, L10n.text(video.playing ? "video.pause" : "video.play"))
            onClicked: video.toggle()
        }
        Text {
            objectName: "elapsedText"
            text: video.timeText
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Item {
            id: bar
            objectName: "seekBar"
            Layout.fillWidth: true
            Layout.fillHeight: true

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 5
                radius: 2.5
                color: Qt.rgba(1, 1, 1, 0.18)
            }
            Rectangle {
                objectName: "seekFill"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(5, bar.width * video.fraction)
                height: 5
                radius: 2.5
                color: "white"
            }
            // A press seeks too: a drag from distance 0.
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: (mouse) => video.seekAt(mouse.x, bar.width)
                onPositionChanged: (mouse) => video.seekAt(mouse.x, bar.width)
            }
        }
        Text {
            objectName: "lengthText"
            text: video.lengthText
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        WidgetIcon {
            objectName: "muteIcon"
            symbol: video.muted ? "speaker.slash.fill" : "speaker.wave.2.fill"
            size: 13
            box: 26
            help: (L10n.revision, L10n.text("video.mute"))
            onClicked: video.muted = !video.muted
        }
    }
}
