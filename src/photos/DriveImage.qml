import QtQuick
import Pebra.Photos

// One photo-server picture at `pixels`: with `fill` it covers the frame
// and a dim placeholder shows until it arrives; without it fits the frame
// and nothing shows meanwhile. It fades in. Drawing is clipped to a rounded
// rectangle of `radius`; `zoom` scales the picture inside that clip.
Item {
    id: root
    property var photo
    // The photo client; the shared one while null.
    property QtObject drive: null
    property int pixels: 240
    property bool fill: true
    property real radius: 0
    property real zoom: 1
    readonly property bool loaded: picture.loaded

    Rectangle {
        objectName: "drivePlaceholder"
        anchors.fill: parent
        visible: root.fill && !picture.loaded
        radius: root.radius
        color: Qt.rgba(1, 1, 1, 0.07)
    }

    DriveImageItem {
        id: picture
        objectName: "driveImage"
        anchors.fill: parent
        drive: root.drive
        photo: root.photo
        pixels: root.pixels
        fill: root.fill
        radius: root.radius
        zoom: root.zoom
        opacity: loaded ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutQuad } }
    }
}
