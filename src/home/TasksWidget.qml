import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Productivity

// The tasks widget: the first three open tasks, each with a circle that
// marks it done (the row leaves on a spring) and a title that opens the
// tasks page. With none open: the note and "Add a task", which puts an
// empty task on top of the store and opens the page.
Item {
    id: widget
    property TodoManager todo
    // Opens the "tasks" page (given by the board).
    property var open: function() {}
    readonly property TasksWidgetModel model: tasks

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    TasksWidgetModel {
        id: tasks
        todo: widget.todo
    }

    Column {
        id: column
        width: parent.width
        spacing: 4

        WidgetNote {
            objectName: "tasksNote"
            visible: tasks.none
            width: parent.width
            text: (L10n.revision, L10n.text("home.tasks.none"))
        }

        Item {
            visible: tasks.none
            width: addPill.width
            height: addPill.height + 4
            WidgetPill {
                id: addPill
                objectName: "tasksAdd"
                y: 4
                title: (L10n.revision, L10n.text("widget.tasks.add"))
                onClicked: {
                    tasks.add()
                    if (widget.open) widget.open()
                }
            }
        }

        SpringRows {
            objectName: "tasksRows"
            width: parent.width
            rowHeight: 20
            spacing: 4
            items: tasks.rows
            delegate: SpringRow {
                id: row
                objectName: "taskRow." + index

                WidgetIcon {
                    objectName: "taskDone"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "circle"
                    size: 12
                    box: 18
                    help: (L10n.revision, L10n.text("widget.tasks.done"))
                    onClicked: tasks.markDone(row.item.id)
                }

                Text {
                    objectName: "taskTitle"
                    x: 18 + 7
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Math.max(0, row.width - x))
                    text: row.item.title
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(12)
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.9)
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    TapHandler {
                        onTapped: if (widget.open) widget.open()
                    }
                }
            }
        }
    }
}
