import QtQuick
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// A button zone of the miniature with its drop feedback: every zone is
// outlined while a button is dragged, the target zone in the accent colour
// with the insertion line, a full zone in orange with its badge. The
// content is measured under the zone's name.
Item {
    id: root
    required property LayoutEditor editor
    required property string zone
    default property alias content: box.data

    readonly property bool dropping: editor.dropping
    readonly property bool full: editor.fullZone === zone
    readonly property var line: editor.lines[zone]
    readonly property bool vertical: zone === "right"

    LayoutMeasure.key: zone

    Item {
        id: box
        anchors.fill: parent
    }

    LayoutOutline {
        visible: root.dropping
        anchors.fill: parent
        anchors.margins: -5
        radius: 10
        strokeColor: root.full ? "orange" : root.line !== undefined ? palette.highlight : Qt.rgba(1, 1, 1, 0.35)
        lineWidth: root.full || root.line !== undefined ? 2.5 : 1.5
        dashed: !root.full && root.line === undefined
    }

    Rectangle {
        visible: root.line !== undefined
        x: root.vertical ? 0 : (root.line || 0) - 1.5
        y: root.vertical ? (root.line || 0) - 1.5 : 0
        width: root.vertical ? root.width : 3
        height: root.vertical ? 3 : root.height
        radius: 1.5
        color: palette.highlight
    }

    Rectangle {
        visible: root.full
        anchors.centerIn: parent
        width: badge.implicitWidth + 20
        height: badge.implicitHeight + 8
        radius: height / 2
        color: "orange"
        z: 2
        Text {
            id: badge
            anchors.centerIn: parent
            text: (L10n.revision, L10n.text("layout.full"))
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "black"
        }
    }
}
