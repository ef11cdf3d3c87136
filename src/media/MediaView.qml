import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Media
import Pebra.Notch.Blocks
import Pebra.Settings

// The media page: the cover (classic and vinyl), title and artist, the
// waveform, the progress bar that seeks on release, and the transport row.
// Everything it does goes through the now-playing service's commands.
Item {
    id: root
    property NowPlayingManager nowPlaying: null
    property var settings: AppSettings
    property var parts: ["cover", "player"]
    // "classic", "vinyl", "backdrop" or "wave".
    property string style: "classic"

    readonly property var info: MediaPage.infoMap(nowPlaying ? nowPlaying.info : null)
    readonly property string title: info.title
    readonly property alias artColor: artColor
    // Seconds shown by the progress block, redrawn at most once a second
    // while playing.
    property real pos: 0

    implicitWidth: 520
    implicitHeight: 204
    Layout.fillWidth: true

    ArtworkColor { id: artColor }

    // The waveform's colour, easing to a new artwork colour over 0.4 s.
    property color tint: artColor.color
    Behavior on tint {
        enabled: artColor.animated
        ColorAnimation { duration: 400; easing.type: Easing.InOutQuad }
    }

    // The waveform's colour from the settings and that tint.
    WaveformTint { id: waveTint; settings: root.settings; artwork: root.tint }

    function feedColor() {
        artColor.update(info.artworkData, MediaPage.colorKey(info.title, info.artist))
    }
    function readPosition() {
        pos = nowPlaying ? nowPlaying.positionNow() : 0
    }
    function run(id) {
        if (!nowPlaying) return
        if (id === "shuffle") nowPlaying.toggleShuffle()
        else if (id === "previous") nowPlaying.previous()
        else if (id === "playPause") nowPlaying.playPause()
        else if (id === "next") nowPlaying.next()
        else if (id === "repeat") nowPlaying.cycleRepeat()
    }

    onTitleChanged: feedColor()
    onVisibleChanged: if (visible) feedColor()
    onInfoChanged: readPosition()
    Component.onCompleted: { feedColor(); readPosition() }

    Timer {
        objectName: "progressTimer"
        interval: 1000
        repeat: true
        running: root.info.isPlaying && root.visible
        onTriggered: root.readPosition()
    }

    Item {
        id: content
        width: root.width
        height: 204

        Loader {
            anchors.fill: parent
            sourceComponent: MediaPage.showsCover(root.style) ? columnsLayout
                           : root.style === "backdrop" ? backdropLayout
                           : playerColumn
        }
    }

    Component {
        id: columnsLayout
        PanelColumns {
            id: columns
            spacing: 24
            divided: false
            column: partColumn
            parts: root.parts
        }
    }

    Component {
        id: partColumn
        Item {
            property string partId
            readonly property bool isCover: partId === "cover"
            implicitWidth: isCover ? 204 : 0
            implicitHeight: 204
            Layout.fillWidth: !isCover
            Layout.preferredWidth: isCover ? 204 : -1

            Loader {
                width: parent.isCover ? 204 : parent.width
                height: parent.isCover ? 204 : parent.height
                sourceComponent: parent.isCover ? cover : playerColumn
            }
        }
    }

    Component {
        id: cover
        Item {
            Loader {
                anchors.fill: parent
                active: root.style === "vinyl"
                visible: active
                sourceComponent: DiscView {
                    objectName: "pageDisc"
                    artwork: root.info.artworkData
                    isPlaying: root.info.isPlaying
                }
            }
            ArtworkView {
                anchors.fill: parent
                visible: root.style !== "vinyl"
                info: root.info
                iconSize: 40
                radius: 16
            }
        }
    }

    Component {
        id: backdropLayout
        Item {
            MediaBackdrop {
                anchors.fill: parent
                info: root.info
                radius: 16
            }
            Loader {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 14
                anchors.bottomMargin: 8
                sourceComponent: playerColumn
            }
        }
    }

    Component {
        id: playerColumn
        ColumnLayout {
            spacing: 3

            Text {
                Layout.fillWidth: true
                text: (L10n.revision, MediaPage.titleText(root.info.title))
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(20)
                font.weight: Font.Bold
                color: "white"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            Text {
                Layout.fillWidth: true
                text: root.info.artist
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(13)
                color: Qt.rgba(1, 1, 1, MediaPage.artistOpacity(root.style))
                maximumLineCount: 1
                elide: Text.ElideRight
            }

            Item { Layout.fillHeight: true }

            Loader {
                objectName: "pageWaveform"
                Layout.fillWidth: true
                Layout.preferredHeight: MediaPage.waveformHeight(root.style)
                active: MediaPage.showsWaveform(root.style, root.settings ? root.settings.showWaveform : true)
                visible: active
                opacity: 0.8
                sourceComponent: WaveformView {
                    isPlaying: root.info.isPlaying
                    color: root.style === "backdrop" ? "white" : waveTint.color
                    style: MediaPage.waveformStyle(root.settings ? root.settings.waveformStyleRaw : "")
                    barCount: root.settings ? root.settings.barCount : 28
                }
            }

            // Progress
            Column {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 2

                Item {
                    id: bar
                    objectName: "progressBar"
                    width: parent.width
                    height: 4

                    Rectangle {
                        anchors.fill: parent
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.22)
                    }
                    Rectangle {
                        width: bar.width * MediaPage.fillFraction(root.pos, root.info.duration)
                        height: parent.height
                        radius: 2
                        color: "white"
                        visible: width > 0
                    }
                    MouseArea {
                        objectName: "seekArea"
                        anchors.fill: parent
                        enabled: MediaPage.canSeek(root.info.source, root.info.duration)
                        preventStealing: true
                        onReleased: (mouse) => {
                            if (root.nowPlaying)
                                root.nowPlaying.seek(MediaPage.seekTarget(mouse.x, bar.width, root.info.duration))
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: elapsed.implicitHeight

                    Text {
                        id: elapsed
                        anchors.left: parent.left
                        text: MediaTime.mmss(root.pos)
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(10)
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                    Text {
                        anchors.right: parent.right
                        text: MediaTime.mmss(root.info.duration)
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(10)
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }

            // Transport
            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 38

                Row {
                    anchors.centerIn: parent
                    height: parent.height
                    spacing: 30

                    Repeater {
                        model: MediaPage.transport(root.info.source, root.info.isPlaying,
                                                   root.nowPlaying ? root.nowPlaying.shuffleOn : false,
                                                   root.nowPlaying ? root.nowPlaying.repeatMode : 0)

                        PressScaleButton {
                            required property var modelData
                            objectName: "transport." + modelData.id
                            width: Math.max(glyph.implicitWidth, modelData.size)
                            height: 38
                            enabled: modelData.enabled
                            onClicked: root.run(modelData.id)

                            Symbol {
                                id: glyph
                                anchors.fill: parent
                                name: modelData.symbol
                                size: modelData.size
                                color: Qt.rgba(1, 1, 1, modelData.opacity)
                            }
                        }
                    }
                }
            }
        }
    }
}
