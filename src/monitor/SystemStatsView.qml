import QtQuick
import Pebra.Monitor
import Pebra.Notch.Blocks

// The panel's system page: the grid of the shown readings, or the chip row
// and the open reading's wide detail page. Coming on screen makes sure the
// sampling service runs; in the layout editor the cells do not open.
Item {
    id: root
    property SystemStatsManager stats: null
    property var parts: []
    readonly property SystemStatsPage page: page

    implicitWidth: 700
    implicitHeight: 199

    SystemStatsPage {
        id: page
        stats: root.stats
        parts: root.parts
        editing: root.LayoutMeasure.editing
        active: root.visible
    }

    // The overview grid.
    Column {
        id: grid
        objectName: "grid"
        visible: page.open === ""
        width: root.width
        spacing: 9
        readonly property int columns: page.columns
        readonly property real slotWidth: (width - (columns - 1) * (16 + 1 + 16)) / columns

        Repeater {
            model: page.rows.length
            Column {
                id: gridRow
                required property int index
                readonly property var row: page.rows[index]
                width: grid.width
                spacing: 9
                Rectangle {
                    visible: gridRow.row.line
                    width: grid.width
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.08)
                }
                Row {
                    height: 95
                    spacing: 16
                    Repeater {
                        model: gridRow.row.slots.length
                        Row {
                            id: slot
                            required property int index
                            readonly property var look: gridRow.row.slots[index]
                            spacing: 16
                            height: 95
                            PanelDivider {
                                visible: !slot.look.first
                                height: 95
                                opacity: slot.look.divider
                            }
                            StatsCell {
                                objectName: "cell_" + slot.look.id
                                visible: slot.look.id !== ""
                                width: grid.slotWidth
                                height: 95
                                look: page.cells[slot.look.id] || ({})
                                LayoutMeasure.part: slot.look.id
                                onClicked: page.clickCell(slot.look.id)
                            }
                            Item {
                                visible: slot.look.id === ""
                                width: grid.slotWidth
                                height: 95
                            }
                        }
                    }
                }
            }
        }
    }

    // The chip row over the open detail.
    Row {
        id: chips
        objectName: "chips"
        visible: page.open !== ""
        spacing: 6
        Repeater {
            model: page.chips
            PanelChip {
                required property var modelData
                objectName: "chip_" + (modelData.id === "" ? "all" : modelData.id)
                title: modelData.title
                on: modelData.on
                onClicked: page.choose(modelData.id)
            }
        }
    }

    Repeater {
        model: page.open === "" ? [] : [page.open]
        ReadingDetail {
            required property string modelData
            objectName: "detail"
            y: chips.height + 10
            width: root.width
            height: Math.max(0, root.height - y)
            stats: root.stats
            reading: modelData
            wide: true
        }
    }
}
