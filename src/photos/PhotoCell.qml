import QtQuick
import Pebra.Notch.Blocks
import Pebra.Photos

// One square of the photos grid: the thumbnail at 240 px growing by 5 %
// under the pointer, the favourite and video marks at the bottom right,
// clipped to a rounded square. clicked() opens it.
Item {
    id: cell
    property var photo
    property var badges: []
    property QtObject drive: null
    signal clicked()
    readonly property bool hovering: area.containsMouse

    implicitHeight: width
    height: width
    Accessible.role: Accessible.Button
    Accessible.name: photo ? photo.name : ""

    DriveImage {
        anchors.fill: parent
        photo: cell.photo
        drive: cell.drive
        pixels: 240
        fill: true
        radius: 8
        zoom: cell.hovering ? 1.05 : 1.0
        SpringBehavior on zoom { response: 0.2; dampingFraction: 1; epsilon: 0.001 }
    }

    Row {
        objectName: "cellBadges"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        spacing: 4
        Repeater {
            model: cell.badges
            Symbol {
                required property string modelData
                name: modelData
                size: 10
                weight: Font.Bold
                style: Text.Raised
                styleColor: Qt.rgba(0, 0, 0, 0.6)
            }
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: cell.clicked()
    }
}
