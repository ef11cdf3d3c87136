import QtQuick
import Pebra.Settings

// A column of rows keyed by their "id", `rowHeight` high with `spacing`
// between them, as tall as its rows. Its delegates are SpringRow items: a
// row keeps its delegate while it stays, and rows that change place move
// there on a spring.
Item {
    id: list
    property alias items: rows.items
    property alias delegate: repeater.delegate
    property real rowHeight: 20
    property real spacing: 0
    readonly property int count: rows.count

    implicitHeight: count > 0 ? count * rowHeight + (count - 1) * spacing : 0
    height: implicitHeight

    Repeater {
        id: repeater
        model: ReorderModel {
            id: rows
            idKey: "id"
        }
    }
}
