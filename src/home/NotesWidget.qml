import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Productivity

// The notes widget: the newest note's title and its first non-empty line,
// or "No notes yet", and always "New note", which puts an empty note on top
// of the store and opens the notes page. A tap anywhere else opens the page.
Item {
    id: widget
    property NotesManager notes
    // Opens the "notes" page (given by the board).
    property var open: function() {}
    readonly property NotesWidgetModel model: look

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    NotesWidgetModel {
        id: look
        notes: widget.notes
    }

    // Under the column: a press on the pill is the pill's alone.
    MouseArea {
        objectName: "notesTap"
        anchors.fill: parent
        onClicked: if (widget.open) widget.open()
    }

    Column {
        id: column
        width: parent.width
        spacing: 3

        Text {
            objectName: "noteTitle"
            visible: !look.empty
            width: parent.width
            text: look.title
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12.5)
            font.weight: Font.DemiBold
            color: "white"
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
        Text {
            id: previewText
            objectName: "notePreview"
            visible: !look.empty
            width: parent.width
            // An empty preview keeps its line.
            height: previewLine.height
            text: look.preview
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            color: Qt.rgba(1, 1, 1, 0.55)
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            FontMetrics {
                id: previewLine
                font: previewText.font
            }
        }
        WidgetNote {
            objectName: "notesNote"
            visible: look.empty
            width: parent.width
            text: (L10n.revision, L10n.text("widget.notes.empty"))
        }
        Item {
            width: newPill.width
            height: newPill.height + 5
            WidgetPill {
                id: newPill
                objectName: "notesAdd"
                y: 5
                title: (L10n.revision, L10n.text("widget.notes.add"))
                onClicked: {
                    look.add()
                    if (widget.open) widget.open()
                }
            }
        }
    }
}
