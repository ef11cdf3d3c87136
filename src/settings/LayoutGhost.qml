import QtQuick
import Pebra.Notch.Blocks
import Pebra.Settings

// The picture of the dragged item under the pointer: a widget's card at
// 0.56 centred on it, a black tag for a button or a part 38 pt above it.
// Never takes the pointer.
Item {
    id: root
    required property LayoutEditor editor
    property var settings
    property var sources

    readonly property var ghost: editor.ghost
    readonly property bool isWidget: ghost.kind === "widget"

    visible: ghost.kind !== undefined
    enabled: false
    width: isWidget ? card.width * card.scale : tag.width
    height: isWidget ? card.height * card.scale : tag.height
    x: editor.point.x - width / 2
    y: editor.point.y - height / 2 - (isWidget ? 0 : 38)

    // A soft shadow, black at 40 %, 5 below.
    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            x: -3 * index
            y: 5 - 3 * index
            width: root.width + 6 * index
            height: root.height + 6 * index
            radius: (root.isWidget ? 12 * 0.56 : 9) + 3 * index
            color: Qt.rgba(0, 0, 0, 0.4 / (index + 2))
        }
    }

    Rectangle {
        id: card
        objectName: "ghostCard"
        visible: root.isWidget
        anchors.centerIn: parent
        width: 182 + 16
        height: 94 + 16
        scale: 0.56
        radius: 12
        color: "black"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.35)
        LayoutCard {
            x: 8
            y: 8
            width: 182
            height: 94
            kind: root.isWidget ? root.ghost.widget : ""
            icon: root.isWidget ? root.ghost.icon : ""
            title: root.isWidget ? root.ghost.title : ""
            settings: root.settings
            sources: root.sources
        }
    }

    Rectangle {
        id: tag
        objectName: "ghostTag"
        visible: !root.isWidget
        anchors.centerIn: parent
        width: tagRow.implicitWidth + 22
        height: 32
        radius: 9
        color: "black"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.35)
        Row {
            id: tagRow
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: root.isWidget ? "" : (root.ghost.symbol || "")
                size: 13
                weight: Font.DemiBold
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.isWidget ? "" : (root.ghost.text || "")
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(11.5)
                font.weight: Font.Medium
                color: "white"
            }
        }
    }
}
