import QtQuick
import Pebra.Home

// A thin capsule progress bar 5 pt high across the offered width: the track
// in `color` at 22 %, the fill in `color` from the leading edge. No
// animation of its own.
Item {
    id: bar
    property real fraction: 0
    property color color: "white"

    implicitHeight: 5
    height: 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(bar.color.r, bar.color.g, bar.color.b, 0.22)
    }

    Rectangle {
        objectName: "barFill"
        readonly property real fill: WidgetChrome.barFill(bar.fraction, bar.width)
        width: fill
        height: 5
        visible: fill > 0
        radius: height / 2
        color: bar.color
    }
}
