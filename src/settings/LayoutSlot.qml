import QtQuick
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// One slot of the miniature's home board: its widget's card, or "Drop here"
// when empty; lit while it is the drop target or the selected slot. A
// filled slot can be dragged; any slot can be clicked to select it.
Item {
    id: root
    required property LayoutEditor editor
    required property Item space
    required property int index
    property var settings
    property var sources
    signal menuRequested(point at)

    readonly property var entry: editor.slots[index] || ({ kind: "none", empty: true, key: "slot" + index, title: "" })
    readonly property bool lit: editor.litSlot === index
    readonly property bool hovered: editor.hovered === entry.key

    LayoutMeasure.key: entry.key
    Accessible.role: Accessible.Button
    Accessible.name: entry.title

    // Background and border reach 6 pt beyond the slot.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -6
        radius: 12
        color: root.lit ? Qt.rgba(1, 1, 1, 0.12) : root.hovered ? Qt.rgba(1, 1, 1, 0.07) : "transparent"
    }

    Text {
        visible: root.entry.empty
        anchors.fill: parent
        text: (L10n.revision, L10n.text("settings.home.dropHere"))
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: Qt.rgba(1, 1, 1, 0.4)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    LayoutCard {
        visible: !root.entry.empty
        anchors.fill: parent
        kind: root.entry.kind
        icon: root.entry.icon || ""
        title: root.entry.title
        settings: root.settings
        sources: root.sources
        opacity: root.editor.dragged === root.entry.key ? 0.25 : 1
    }

    LayoutOutline {
        anchors.fill: parent
        anchors.margins: -6
        radius: 12
        lineWidth: root.lit ? 3 : 1
        strokeColor: root.lit ? palette.highlight : Qt.rgba(1, 1, 1, 0.22)
        dashed: !root.lit && root.entry.empty
    }

    LayoutDrag {
        editor: root.editor
        space: root.space
        enabled: !root.entry.empty
        carried: ({ widget: root.entry.kind, from: root.index })
    }
    TapHandler {
        onTapped: root.editor.slotClicked(root.index)
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        enabled: !root.entry.empty
        onTapped: (point) => root.menuRequested(root.space.mapFromItem(null, point.scenePosition.x,
                                                                             point.scenePosition.y))
    }
    HoverHandler {
        onHoveredChanged: root.editor.hover(root.entry.key, hovered)
    }
}
