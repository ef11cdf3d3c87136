import QtQuick

// A small battery: an outlined body filled to `fraction`, and its terminal.
Row {
    property real fraction: 0
    property real fillWidth: Math.max(fraction * 18, 2)
    property color color: "white"

    spacing: 1
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 22; height: 11; radius: 3.5
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.45)
        Rectangle {
            x: 2; y: 2
            width: parent.parent.fillWidth
            height: 7
            radius: 2
            color: parent.parent.color
        }
    }
    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 1.5; height: 4; radius: 0.75
        color: Qt.rgba(1, 1, 1, 0.45)
    }
}
