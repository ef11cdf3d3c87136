import QtQuick
import Pebra.Notch.Blocks

// A filter or mode chip: the title on a capsule, black on white when `on`,
// otherwise white at 85 % on white at 12 % (20 % under the pointer). The
// capsule is the hit area; clicked() runs the chip's action. The chip always
// keeps the size of its title.
PressScaleButton {
    id: root
    property string title
    property bool on: false

    implicitWidth: label.implicitWidth + 2 * 11
    implicitHeight: label.implicitHeight + 2 * 4
    width: implicitWidth
    height: implicitHeight

    hitMask: QtObject {
        function contains(point: point): bool {
            return PanelBlocks.capsuleContains(root.width, root.height, point.x, point.y)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: PanelBlocks.chipFill(root.on, root.hovering)
    }

    Text {
        id: label
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        font.pointSize: PanelBlocks.pt(11.5)
        font.weight: Font.DemiBold
        color: PanelBlocks.chipText(root.on, root.hovering)
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
}
