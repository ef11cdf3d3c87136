import QtQuick
import QtQuick.Layouts
import Pebra.Notch.Blocks

// A page's parts side by side, top-aligned, `spacing` apart, with a divider
// before every part but the first when `divided`. `column` makes one part's
// view; it is created with the property `partId` set, so the component must
// declare it. A column takes the width it asks for (implicitWidth, or the
// width given through Layout.fillWidth / Layout.preferredWidth) and all the
// height. Columns keep their state while their part id stays in `parts`.
// Every column is marked as its page part for the layout editor.
Item {
    id: root
    property var parts: []
    property real spacing: 0
    property bool divided: false
    property Component column: null

    // The column view made for a part id, or null.
    function partItem(id) {
        return columnItems[id] || null
    }

    property var columnItems: ({})
    property var dividerItems: []

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Layout.fillWidth: true
    Layout.fillHeight: true

    // Whether a column asks for the width left over (read when the columns
    // are made); otherwise the stack keeps to the columns' own widths.
    property bool sharesWidth: false

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: root.sharesWidth ? root.width : implicitWidth
        spacing: root.spacing
    }

    Component {
        id: dividerComponent
        PanelDivider {}
    }

    function rebuild() {
        const plan = PanelBlocks.columnPlan(parts, divided)
        for (const d of dividerItems) {
            d.parent = null
            d.destroy()
        }
        const old = columnItems
        for (const id in old)
            old[id].parent = null
        const dividers = []
        const kept = {}
        for (const c of plan) {
            if (c.dividerBefore)
                dividers.push(dividerComponent.createObject(row))
            let item = old[c.partId]
            if (item) {
                item.parent = row
            } else if (column) {
                item = column.createObject(row, { partId: c.partId })
                if (!item)
                    continue
                item.Layout.fillHeight = true
                item.Layout.alignment = Qt.AlignTop | Qt.AlignLeft
                PanelBlocks.markPart(item, c.partId)
            } else {
                continue
            }
            kept[c.partId] = item
        }
        for (const id in old) {
            if (!(id in kept))
                old[id].destroy()
        }
        let shares = false
        for (const id in kept)
            shares = shares || kept[id].Layout.fillWidth
        sharesWidth = shares
        dividerItems = dividers
        columnItems = kept
    }

    function clear() {
        for (const id in columnItems) {
            columnItems[id].parent = null
            columnItems[id].destroy()
        }
        columnItems = {}
    }

    // Properties given while the object is made (before columnItems has its
    // initial value) are applied once, on completion.
    property bool completed: false
    onPartsChanged: if (completed) rebuild()
    onDividedChanged: if (completed) rebuild()
    onColumnChanged: if (completed) { clear(); rebuild() }
    Component.onCompleted: {
        completed = true
        rebuild()
    }
}
