import QtQuick
import Pebra.Media

// The cover, softened and filling the view with its aspect ratio kept, or
// white at 20 % without one, under a black veil at 50 %; rounded by
// `radius`. With `tappable`, a click anywhere runs tapped().
Item {
    id: root
    property var info: null
    property real radius: 0
    property bool tappable: false
    signal tapped()

    readonly property var snapshot: MediaPage.infoMap(info)

    clip: true

    ArtworkImage {
        id: soft
        anchors.fill: parent
        softened: true
        radius: root.radius
        artwork: root.snapshot.artworkData
    }

    Rectangle {
        anchors.fill: parent
        visible: !soft.hasImage
        radius: root.radius
        color: Qt.rgba(1, 1, 1, 0.2)
    }

    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Qt.rgba(0, 0, 0, 0.5)
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.tappable
        onClicked: root.tapped()
    }
}
