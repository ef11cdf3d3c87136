import QtQuick
import Pebra.Monitor

// A dark rounded block across the offered width: its children stacked from
// the leading edge, 9 pt apart, inset 11 pt left and right and 9 pt above
// and below, on MonitorKit.fill with 10-pt corners.
Rectangle {
    id: block
    default property alias content: stack.data
    property alias spacing: stack.spacing

    implicitHeight: stack.implicitHeight + 18
    height: implicitHeight
    radius: 10
    color: MonitorKit.fill

    Column {
        id: stack
        x: 11
        y: 9
        width: block.width - 22
        spacing: 9
    }
}
