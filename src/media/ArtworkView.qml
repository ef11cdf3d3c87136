import QtQuick
import Pebra.Media
import Pebra.Notch.Blocks

// The cover of a snapshot, filling the view with its aspect ratio kept, or
// a placeholder: white at 10 % under a music note of `iconSize` points,
// white at 60 %. Its container sizes it and sets `radius` for the corners.
Item {
    id: root
    property var info: null
    property real iconSize: 18
    property real radius: 0
    readonly property bool hasImage: image.hasImage
    readonly property var snapshot: MediaPage.infoMap(info)

    ArtworkImage {
        id: image
        anchors.fill: parent
        radius: root.radius
        artwork: root.snapshot.artworkData
    }

    Rectangle {
        anchors.fill: parent
        visible: !image.hasImage
        radius: root.radius
        color: Qt.rgba(1, 1, 1, 0.1)

        Symbol {
            anchors.centerIn: parent
            name: "music.note"
            size: root.iconSize
            color: Qt.rgba(1, 1, 1, 0.6)
        }
    }
}
