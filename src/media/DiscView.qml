import QtQuick
import Pebra.Media

// The turning vinyl record: a dark disc with three grooves, the artwork as
// its label and a spindle hole, centred in the view at the smaller of its
// width and height. It turns clockwise, one turn in 9 s, while `isPlaying`;
// paused, it stays at the angle it shows. Takes no clicks itself.
Item {
    id: root
    // The encoded artwork, empty for none (the label then shows its grey).
    property var artwork: new ArrayBuffer(0)
    property bool isPlaying: false
    readonly property alias spin: spin
    readonly property var geometry: spin.geometry(width, height)

    DiscSpin {
        id: spin
        playing: root.isPlaying
        active: root.visible
    }

    Item {
        id: disc
        anchors.centerIn: parent
        width: root.geometry.side
        height: root.geometry.side
        rotation: spin.angle

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(0.13, 0.13, 0.13, 1)
            antialiasing: true
        }

        Repeater {
            model: 3
            Rectangle {
                required property int index
                anchors.centerIn: parent
                width: root.geometry.grooves[index]
                height: width
                radius: width / 2
                color: "transparent"
                border.width: 1
                border.color: Qt.rgba(1, 1, 1, 0.09)
                antialiasing: true
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: root.geometry.label
            height: width
            radius: width / 2
            color: Qt.rgba(0.3, 0.3, 0.3, 1)
            antialiasing: true

            ArtworkImage {
                anchors.fill: parent
                radius: width / 2
                artwork: root.artwork
            }
        }

        Rectangle {
            anchors.centerIn: parent
            width: root.geometry.hole
            height: width
            radius: width / 2
            color: "black"
            antialiasing: true
        }
    }
}
