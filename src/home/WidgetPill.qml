import QtQuick
import Pebra.Notch.Blocks

// A white capsule button: `title` at 11.5 pt semibold in black on one line,
// truncated when the offered width is short, inset 11 pt beside and 4 pt
// above and below. The capsule is the hit area; clicked() runs its action.
PressScaleButton {
    id: pill
    property string title

    implicitWidth: label.implicitWidth + 2 * 11
    implicitHeight: label.implicitHeight + 2 * 4
    width: implicitWidth
    height: implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: title

    hitMask: QtObject {
        function contains(point: point): bool {
            return PanelBlocks.capsuleContains(pill.width, pill.height, point.x, point.y)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "white"
    }

    Text {
        id: label
        objectName: "pillLabel"
        x: 11
        width: Math.max(0, pill.width - 2 * 11)
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: Text.AlignHCenter
        text: pill.title
        textFormat: Text.PlainText
        font.pointSize: PanelBlocks.pt(11.5)
        font.weight: Font.DemiBold
        color: "black"
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
    }
}
