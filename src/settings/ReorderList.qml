import QtQuick
import Pebra.Notch.Blocks
import Pebra.Settings

// The drag-to-reorder list of the settings pages: one row of `rowHeight`
// per element of the host's array `items`, each led by a 22-pt drag handle,
// then the host's content built from `row` (whose root declares
// `property int index`, the element's current index). Dragging a handle
// moves the element while the pointer moves: each move is reported as
// moved(items), the whole array with the element at its new place, for the
// host to write once. The list is exactly as tall as its rows.
//
// The rows are keyed by identity (ReorderModel): a row survives its own
// move and every write of the host that keeps its element. The pointer is
// handled by the list, over the handle column, so a drag outlives any row.
Item {
    id: list

    property var items: []
    // The member of a map element that identifies it; empty: the element.
    property string idKey: ""
    property real rowHeight: 38
    property Component row: null
    readonly property bool dragging: drag.dragging
    signal moved(var items)

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    implicitHeight: rows.count * rowHeight
    implicitWidth: 200

    ReorderModel {
        id: rows
        items: list.items
        idKey: list.idKey
    }

    ReorderDrag {
        id: drag
        objectName: "reorderDrag"
        rowHeight: list.rowHeight
        idKey: list.idKey
    }

    Repeater {
        model: rows
        delegate: Item {
            id: rowItem
            objectName: "reorderRow"
            required property int index
            required property var identity
            readonly property bool lifted: drag.dragging && drag.dragged === identity
            property real shownY: index * list.rowHeight

            width: list.width
            height: list.rowHeight
            y: shownY
            z: lifted ? 1 : 0

            // Rows whose index changes spring to their place; the lifted row
            // follows the pointer, and springs home when it is let go.
            SpringBehavior on shownY {
                id: spring
                response: 0.2
                dampingFraction: 1
                epsilon: 0.1
            }
            onLiftedChanged: {
                spring.enabled = !lifted
                shownY = lifted ? Qt.binding(() => drag.top) : Qt.binding(() => rowItem.index * list.rowHeight)
            }

            // The lifted row's plate and shadow (black at 0.3, radius 6, 2 down).
            Repeater {
                model: rowItem.lifted ? 3 : 0
                Rectangle {
                    required property int index
                    readonly property real spread: 2 * (index + 1)
                    x: -spread
                    y: 2 - spread
                    width: rowItem.width + 2 * spread
                    height: rowItem.height + 2 * spread
                    radius: 8 + spread
                    color: Qt.rgba(0, 0, 0, 0.3 / (2 * (index + 1)))
                }
            }
            Rectangle {
                objectName: "liftedPlate"
                anchors.fill: parent
                visible: rowItem.lifted
                radius: 8
                color: palette.base
            }

            Row {
                anchors.fill: parent
                spacing: 8

                Item {
                    objectName: "handle"
                    width: 22
                    height: list.rowHeight
                    Symbol {
                        anchors.centerIn: parent
                        name: "line.3.horizontal"
                        size: 12
                        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.3)
                    }
                }
                Loader {
                    id: content
                    width: rowItem.width - 30
                    height: list.rowHeight
                    sourceComponent: list.row
                    Binding {
                        target: content.item
                        property: "index"
                        value: rowItem.index
                        when: content.status === Loader.Ready
                    }
                }
            }

            Rectangle {
                objectName: "divider"
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: 1
                visible: rowItem.index < rows.count - 1 && !drag.dragging
                color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.1)
            }
        }
    }

    // Only the handles start a drag; the host's content keeps its clicks.
    MouseArea {
        objectName: "handles"
        width: 22
        height: list.height
        z: 2
        preventStealing: true
        cursorShape: drag.dragging ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onPressed: (mouse) => drag.press(drag.identityAt(list.items, mouse.y), mouse.x, mouse.y)
        onPositionChanged: (mouse) => {
            const out = drag.move(list.items, mouse.x, mouse.y)
            if (out !== undefined) list.moved(out)
        }
        onReleased: drag.release()
        onCanceled: drag.release()
    }
}
