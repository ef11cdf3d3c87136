import QtQuick
import Pebra.Home
import Pebra.Media
import Pebra.Notch.Blocks
import Pebra.Settings

// The playing track in one of the four media styles ("classic", "vinyl",
// "backdrop", "wave"): title, artist and the previous / play-pause / next
// buttons, with the cover, the record, the softened cover or the waveform.
// The host decides what the four signals do. The face owns its artwork
// colour and feeds it when first shown and on every title change.
Item {
    id: root
    property var info: null
    property string style: "classic"
    property var settings: AppSettings

    signal open()
    signal previous()
    signal playPause()
    signal next()

    readonly property var snapshot: MediaPage.infoMap(info)
    readonly property string title: snapshot.title
    readonly property alias artColor: artColor

    implicitWidth: 182
    implicitHeight: 72

    ArtworkColor { id: artColor }
    WaveformTint { id: waveTint; settings: root.settings; artwork: artColor.color }

    function feedColor() {
        artColor.update(snapshot.artworkData, MediaPage.colorKey(snapshot.title, snapshot.artist))
    }
    onTitleChanged: feedColor()
    Component.onCompleted: feedColor()

    // Inline components do not see the face's ids: each takes the face.
    component FaceText: Column {
        id: texts
        property Item face
        property real artistOpacity: 0.55
        spacing: 0
        width: parent ? parent.width : 0

        Text {
            width: texts.width
            text: texts.face.snapshot.title
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12.5)
            font.weight: Font.DemiBold
            color: "white"
            maximumLineCount: 1
            elide: Text.ElideRight

            TapHandler { onTapped: texts.face.open() }
        }

        Text {
            width: texts.width
            text: texts.face.snapshot.artist
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            color: Qt.rgba(1, 1, 1, texts.artistOpacity)
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }

    component Controls: Row {
        id: controlsRow
        property Item face
        spacing: 4

        WidgetIcon {
            symbol: "backward.fill"
            size: 13
            onClicked: controlsRow.face.previous()
        }
        WidgetIcon {
            symbol: controlsRow.face.snapshot.isPlaying ? "pause.fill" : "play.fill"
            size: 17
            onClicked: controlsRow.face.playPause()
        }
        WidgetIcon {
            symbol: "forward.fill"
            size: 13
            onClicked: controlsRow.face.next()
        }
    }

    // The cover beside the text column (classic and vinyl).
    component Beside: Item {
        id: beside
        property Item face
        property Component cover
        property real coverSide: 64
        anchors.fill: parent

        Loader {
            id: coverLoader
            anchors.verticalCenter: parent.verticalCenter
            width: beside.coverSide
            height: beside.coverSide
            sourceComponent: beside.cover
        }

        Item {
            x: coverLoader.width + 11
            width: Math.max(0, beside.width - x)
            height: 64
            anchors.verticalCenter: parent.verticalCenter

            FaceText {
                y: 0
                face: beside.face
                artistOpacity: 0.55
            }
            Controls {
                x: -6
                face: beside.face
                anchors.bottom: parent.bottom
            }
        }
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.style === "vinyl" ? vinylFace
                       : root.style === "backdrop" ? backdropFace
                       : root.style === "wave" ? waveFace
                       : classicFace
    }

    Component {
        id: classicFace
        Beside {
            face: root
            coverSide: 64
            cover: Component {
                ArtworkView {
                    info: root.snapshot
                    iconSize: 18
                    radius: 10
                    TapHandler { onTapped: root.open() }
                }
            }
        }
    }

    Component {
        id: vinylFace
        Beside {
            face: root
            coverSide: 70
            cover: Component {
                DiscView {
                    artwork: root.snapshot.artworkData
                    isPlaying: root.snapshot.isPlaying
                    TapHandler {
                        // The record's round shape takes the tap.
                        onTapped: (point) => {
                            const dx = point.position.x - parent.width / 2
                            const dy = point.position.y - parent.height / 2
                            if (dx * dx + dy * dy <= Math.pow(Math.min(parent.width, parent.height) / 2, 2))
                                root.open()
                        }
                    }
                }
            }
        }
    }

    Component {
        id: backdropFace
        Item {
            width: root.width
            height: 72
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined

            MediaBackdrop {
                anchors.fill: parent
                info: root.snapshot
                radius: 10
                tappable: true
                onTapped: root.open()
            }

            Item {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                anchors.topMargin: 7
                anchors.bottomMargin: 3

                FaceText {
                    face: root
                    artistOpacity: 0.8
                }
                Controls {
                    face: root
                    anchors.bottom: parent.bottom
                }
            }
        }
    }

    Component {
        id: waveFace
        Item {
            width: root.width
            height: 70
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined

            FaceText {
                face: root
                artistOpacity: 0.55
            }

            Item {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: controls.height

                WaveformView {
                    objectName: "faceWaveform"
                    anchors.left: parent.left
                    anchors.right: controls.left
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    height: 28
                    isPlaying: root.snapshot.isPlaying
                    color: waveTint.color
                    style: MediaPage.waveformStyle(root.settings ? root.settings.waveformStyleRaw : "")
                    barCount: 16
                }
                Controls {
                    id: controls
                    face: root
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
