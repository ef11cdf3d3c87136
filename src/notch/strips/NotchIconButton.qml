import QtQuick
import Pebra.Core
import Pebra.Notch
import Pebra.Notch.Blocks
import Pebra.Notch.Strips

// An icon button of the header row and the right strip: the button's symbol
// in a `size` × `size` square (the whole square is the hit area), on a round
// backing when `circle`, with the action's label as a tooltip under it when
// `showTooltip`. Pressing runs `action`, or, without one, the button's own
// action against `controller`.
Item {
    id: root
    property var button: ({})
    property bool selected: false
    property real size: 26
    property bool circle: false
    property bool showTooltip: false
    property var action: null
    property NotchController controller: null
    // The pointer is inside and tooltips are on.
    readonly property bool hovering: showTooltip && press.hovering

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    PressScaleButton {
        id: press
        anchors.fill: parent
        onClicked: {
            if (typeof root.action === "function")
                root.action()
            else if (root.controller)
                Strips.run(root.button, root.controller)
        }

        Rectangle {
            visible: root.circle
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, Strips.circleFillOpacity(root.selected))
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }

        Symbol {
            anchors.centerIn: parent
            name: Strips.symbol(root.button)
            size: Strips.iconSymbolSize(root.size, root.circle)
            weight: root.selected ? Font.DemiBold : Font.Normal
            color: Strips.iconColor(root.selected, root.circle)
        }
    }

    // Drawn in the window's top layer so the neighbours never cover it;
    // placed each time it shows, right-aligned with the button and hanging
    // `size` + 5 below its top.
    Item {
        id: tip
        parent: root.Window.window ? root.Window.window.contentItem : root
        z: 100
        width: tipText.implicitWidth + 16
        height: tipText.implicitHeight + 8
        opacity: root.hovering ? 1 : 0
        visible: opacity > 0
        enabled: false

        function place() {
            if (!parent)
                return
            const p = root.mapToItem(parent, root.width - width, root.size + 5)
            x = p.x
            y = p.y
        }

        Behavior on opacity {
            NumberAnimation { duration: 120; easing.type: Easing.Bezier; easing.bezierCurve: [0, 0, 0.58, 1, 1, 1] }
        }

        Rectangle {
            anchors.fill: parent
            radius: 7
            color: Qt.rgba(0.16, 0.16, 0.16, 1)
            border.width: 0.5
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }

        Text {
            id: tipText
            anchors.centerIn: parent
            text: root.showTooltip ? (L10n.revision, Strips.tooltip(root.button)) : ""
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            font.weight: Font.Medium
            color: "white"
        }
    }

    onHoveringChanged: if (hovering) tip.place()
}
