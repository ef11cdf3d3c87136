import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Shelf

// The clipboard widget: the three newest entries of the history, a click
// copying one back (it moves to the top) with a check mark for 1.2 s. Off:
// what the history does and "Set up" (the clipboard page); empty: "Nothing
// copied yet", or why nothing can be read.
Item {
    id: widget
    property ClipboardManager clipboard
    // Opens the "clipboard" page (given by the board).
    property var open: function() {}
    readonly property ClipboardWidgetModel model: look

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    ClipboardWidgetModel {
        id: look
        clipboard: widget.clipboard
    }

    Column {
        id: column
        width: parent.width
        spacing: 4

        WidgetNote {
            objectName: "clipboardNote"
            visible: look.state !== "items"
            width: parent.width
            text: (L10n.revision, look.state === "off" ? L10n.text("widget.clipboard.off")
                   : look.state === "blocked" ? L10n.text("clip.blocked") : L10n.text("clip.empty"))
        }

        Item {
            visible: look.state === "off"
            width: setUp.width
            height: setUp.height + 4
            WidgetPill {
                id: setUp
                objectName: "clipboardSetUp"
                y: 4
                title: (L10n.revision, L10n.text("widget.clipboard.open"))
                onClicked: if (widget.open) widget.open()
            }
        }

        SpringRows {
            objectName: "clipboardRows"
            x: -4
            spacing: 4
            width: parent.width + 8
            items: look.rows
            rowHeight: 20
            delegate: SpringRow {
                id: row
                readonly property bool marked: look.copied === item.id
                objectName: "clipRow." + index

                PanelRow {
                    anchors.fill: parent
                    onClicked: look.copy(row.item.id)

                    Symbol {
                        objectName: "clipIcon"
                        x: 4
                        width: 16
                        height: parent.height
                        name: row.marked ? "checkmark" : row.item.icon
                        size: 11
                        weight: Font.Medium
                        color: row.marked ? Meter.battery : Qt.rgba(1, 1, 1, 0.5)
                    }
                    Text {
                        objectName: "clipTitle"
                        x: 4 + 16 + 7
                        width: Math.max(0, row.width - x - 4)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: row.item.title
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(12)
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.9)
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
