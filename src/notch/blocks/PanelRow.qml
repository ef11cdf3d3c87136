import QtQuick
import Pebra.Notch.Blocks

// A list row with its highlight: its children sit on a rounded rectangle
// (radius 8) filled white at 12 % when `selected`, else 6 % under the
// pointer, else nothing. The whole rectangle, empty space included, is the
// hover and hit area; clicked() runs on a tap anywhere in it.
Item {
    id: root
    property bool selected: false
    readonly property bool hovering: hover.hovered
    signal clicked()
    default property alias content: body.data

    implicitWidth: body.childrenRect.x + body.childrenRect.width
    implicitHeight: body.childrenRect.y + body.childrenRect.height

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(1, 1, 1, PanelBlocks.rowFillOpacity(root.selected, root.hovering))
    }

    Item {
        id: body
        anchors.fill: parent
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        onTapped: root.clicked()
    }
}
