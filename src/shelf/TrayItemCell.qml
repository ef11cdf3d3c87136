import QtQuick
import QtQuick.Controls
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Shelf

// One tray card: the tile with the file's thumbnail (or its type's icon),
// the selection's fill, ring and mark, and the file name below; the mouse
// is the card interaction's, laid over the whole card. The tooltip is the
// file's full path.
Item {
    id: cell
    property TrayManager tray: null
    property string itemId
    property url url
    property string name
    property string path
    property bool selected: false
    readonly property alias interaction: interaction
    signal menuRequested(TrayCardInteraction card, point at, var entries)

    width: 84
    implicitWidth: 84
    implicitHeight: stack.implicitHeight

    Column {
        id: stack
        width: parent.width
        spacing: 6

        Item {
            id: tile
            width: 64
            height: 64
            anchors.horizontalCenter: parent.horizontalCenter

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: cell.selected ? Qt.rgba(TrayPage.accent.r, TrayPage.accent.g, TrayPage.accent.b, 0.22)
                                     : Qt.rgba(1, 1, 1, 0.06)
            }

            TrayItemThumb {
                id: thumb
                anchors.fill: parent
                url: cell.url
            }

            // No thumbnail and no icon in the theme: the plain file symbol.
            Symbol {
                anchors.centerIn: parent
                visible: !thumb.hasThumb && !thumb.hasIcon
                name: "doc.fill"
                size: 30
                color: Qt.rgba(1, 1, 1, 0.7)
            }

            Rectangle {
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: cell.selected ? 2 : 0
                border.color: TrayPage.accent
            }

            Item {
                visible: cell.selected
                x: -5
                y: -5
                width: 17
                height: 17
                Rectangle {
                    anchors.centerIn: parent
                    width: 13
                    height: 13
                    radius: 6.5
                    color: "white"
                }
                Symbol {
                    anchors.centerIn: parent
                    name: "checkmark.circle.fill"
                    size: 15
                    color: TrayPage.accent
                }
            }
        }

        Text {
            width: parent.width
            text: cell.name
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            maximumLineCount: 1
            font.pointSize: PanelBlocks.pt(11)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.85)
        }
    }

    TrayCardInteraction {
        id: interaction
        anchors.fill: parent
        tray: cell.tray
        itemId: cell.itemId
        onMenuRequested: (at, entries) => cell.menuRequested(interaction, at, entries)
    }

    HoverHandler { id: hover }

    ToolTip {
        visible: hover.hovered && !interaction.dragging && cell.path !== ""
        delay: 800
        contentItem: Text {
            text: cell.path
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            color: "white"
        }
        background: Rectangle {
            radius: 5
            color: Qt.rgba(0.15, 0.15, 0.15, 0.96)
            border.color: Qt.rgba(1, 1, 1, 0.15)
        }
    }
}
