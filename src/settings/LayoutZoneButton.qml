import QtQuick
import Pebra.Notch.Blocks
import Pebra.Notch.Strips
import Pebra.Settings

// One button of a zone of the miniature, drawn as that zone draws it: a
// circle in the header, a symbol in the right column, a tab face in the
// bottom bar. `button` is an entry of LayoutEditor.zones.
Item {
    id: root
    required property LayoutEditor editor
    required property Item space
    required property string zone
    required property var button
    signal menuRequested(point at)

    readonly property bool selected: button.selected
    readonly property bool hovered: editor.hovered === button.id

    implicitWidth: zone === "header" ? 26 : zone === "right" ? 20 : 58
    implicitHeight: zone === "header" ? 26 : zone === "right" ? 20 : 42
    opacity: editor.dragged === button.id ? 0.25 : 1
    LayoutMeasure.key: button.key
    Accessible.role: Accessible.Button
    Accessible.name: button.title

    Rectangle {
        anchors.fill: parent
        radius: 9
        color: root.hovered ? Qt.rgba(1, 1, 1, 0.16) : "transparent"
    }

    // Header.
    Rectangle {
        visible: root.zone === "header"
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, root.selected ? 0.24 : 0.14)
        Symbol {
            anchors.centerIn: parent
            name: root.button.symbol
            size: 12
            color: Qt.rgba(0.8, 0.8, 0.8, 1)
        }
    }

    // Right column.
    Symbol {
        visible: root.zone === "right"
        anchors.centerIn: parent
        name: root.button.symbol
        size: 13
        color: Qt.rgba(1, 1, 1, root.selected ? 1.0 : 0.6)
    }

    // Bottom bar.
    Rectangle {
        visible: root.zone === "bottom" && root.selected
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        width: 42
        height: 24
        radius: 12
        color: "white"
    }
    BottomTabFace {
        visible: root.zone === "bottom"
        symbol: root.button.symbol
        label: root.button.label
        selected: root.selected
    }

    // The hit area: 1 pt beyond the button, 5 in the right column.
    Item {
        anchors.fill: parent
        anchors.margins: root.zone === "right" ? -5 : -1

        LayoutDrag {
            editor: root.editor
            space: root.space
            carried: ({ zone: root.zone, button: root.button.id })
        }
        TapHandler {
            onTapped: root.editor.show(root.button.action)
        }
        TapHandler {
            acceptedButtons: Qt.RightButton
            onTapped: (point) => root.menuRequested(root.space.mapFromItem(null, point.scenePosition.x,
                                                                                 point.scenePosition.y))
        }
        HoverHandler {
            onHoveredChanged: root.editor.hover(root.button.id, hovered)
        }
    }
}
