import QtQuick
import Pebra.Core
import Pebra.Media
import Pebra.Notch.Blocks
import Pebra.Notch.Panel
import Pebra.Notch.Surface
import Pebra.Settings

// The layout editor's live miniature of the open panel: the outline with
// its tab bar, the header with the page title and the header buttons, the
// right column, and the home board or the page itself drawn for editing.
// It is laid out at full panel size and shown at 0.7 about its top centre;
// the part handles lie over it.
Item {
    id: root
    required property LayoutEditor editor
    required property Item space
    property var settings
    property var sources
    signal slotMenu(int index, point at)
    signal buttonMenu(string zone, string id, point at)
    signal partMenu(string id, point at)

    readonly property real scaleFactor: 0.7
    readonly property real boardWidth: editor.board.width
    readonly property real boardHeight: editor.board.height
    readonly property real outlineHeight: boardHeight + editor.bar

    height: editor.containerHeight
    clip: true
    LayoutMeasure.key: "notch"
    SpringBehavior on height { response: 0.3; dampingFraction: 1; epsilon: 0.1 }

    // Backdrop, with its rounded corners, and the strip across the top.
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(0.42, 0.46, 0.53, 1)
    }
    Item {
        width: root.width
        height: 26
        clip: true
        Rectangle {
            width: parent.width
            height: 26 + 10
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.16)
        }
    }

    Item {
        id: frame
        objectName: "miniature"
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.scaleFactor * root.boardWidth
        height: root.scaleFactor * root.outlineHeight

        Item {
            id: outline
            x: (frame.width - width) / 2
            width: root.boardWidth
            height: root.outlineHeight
            scale: root.scaleFactor
            transformOrigin: Item.Top

            NotchShapeItem {
                anchors.fill: parent
                shape: NotchShapeItem.OpenPanel
                barWidth: root.editor.barWidth
                barHeight: root.editor.bar
                topRadius: 22
                panelBottomRadius: 26
                outer: 42
                inner: 32
            }

            // The body row: the left column and the right zone.
            Item {
                id: body
                x: 34
                y: 10
                width: Math.max(0, outline.width - 34 - 30)
                height: Math.max(0, root.boardHeight - 10 - 34)

                Item {
                    id: left
                    width: Math.max(0, body.width - 12 - 30)
                    height: body.height

                    Item {
                        id: header
                        width: left.width
                        height: 28

                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.editor.title
                                textFormat: Text.PlainText
                                font.pointSize: PanelBlocks.pt(17)
                                font.bold: true
                                color: "white"
                            }
                            SourceBadge {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: root.editor.panel === "media" && shown
                                nowPlaying: root.editor.panel === "media" && root.sources ? root.sources.nowPlaying : null
                            }
                        }

                        LayoutZone {
                            id: headerZone
                            objectName: "zone.header"
                            editor: root.editor
                            zone: "header"
                            x: header.width - width
                            width: Math.max(120, headerRow.implicitWidth)
                            height: 28
                            Row {
                                id: headerRow
                                x: headerZone.width - width
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 8
                                Repeater {
                                    model: root.editor.zones.header
                                    delegate: LayoutZoneButton {
                                        required property var modelData
                                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                        editor: root.editor
                                        space: root.space
                                        zone: "header"
                                        button: modelData
                                        onMenuRequested: (at) => root.buttonMenu("header", modelData.id, at)
                                    }
                                }
                            }
                        }
                    }

                    // The page area.
                    Item {
                        id: pageArea
                        y: header.height + 10
                        width: left.width
                        height: Math.max(0, left.height - y)

                        Column {
                            id: board
                            objectName: "board"
                            visible: root.editor.isHome
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 9
                            readonly property real slotWidth: (pageArea.width - 3 * (14 * 2 + 1)) / 4
                            Repeater {
                                model: root.editor.isHome ? root.editor.rows : 0
                                delegate: Column {
                                    id: rowItem
                                    required property int index
                                    spacing: 9
                                    Rectangle {
                                        visible: rowItem.index > 0
                                        width: pageArea.width
                                        height: 1
                                        color: Qt.rgba(1, 1, 1, 0.08)
                                    }
                                    Row {
                                        height: 94
                                        spacing: 14
                                        Repeater {
                                            model: 4
                                            delegate: Row {
                                                id: cell
                                                required property int index
                                                height: 94
                                                spacing: 14
                                                PanelDivider { visible: cell.index > 0 }
                                                LayoutSlot {
                                                    editor: root.editor
                                                    space: root.space
                                                    index: rowItem.index * 4 + cell.index
                                                    objectName: "slot" + index
                                                    width: board.slotWidth
                                                    height: 94
                                                    settings: root.settings
                                                    sources: root.sources
                                                    onMenuRequested: (at) => root.slotMenu(index, at)
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }

                        // The page itself, measuring its parts; rebuilt when
                        // its identity changes.
                        Repeater {
                            model: root.editor.isHome ? [] : [root.editor.pageIdentity]
                            delegate: PanelBody {
                                objectName: "page"
                                width: pageArea.width
                                height: pageArea.height
                                panel: root.editor.panel
                                settings: root.settings
                                sources: root.sources
                                enabled: false
                                Accessible.ignored: true
                                LayoutMeasure.editing: true
                                opacity: 0
                                NumberAnimation on opacity { from: 0; to: 1; duration: 200 }
                            }
                        }
                    }
                }

                LayoutZone {
                    id: rightZone
                    objectName: "zone.right"
                    editor: root.editor
                    zone: "right"
                    x: body.width - 30
                    width: 30
                    height: Math.max(120, rightColumn.implicitHeight)
                    Column {
                        id: rightColumn
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 11
                        Repeater {
                            model: root.editor.zones.right
                            delegate: LayoutZoneButton {
                                required property var modelData
                                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                                editor: root.editor
                                space: root.space
                                zone: "right"
                                button: modelData
                                onMenuRequested: (at) => root.buttonMenu("right", modelData.id, at)
                            }
                        }
                    }
                }
            }

            // The bottom zone, in the tab bar.
            Item {
                y: outline.height - height
                width: outline.width
                height: 2 * root.editor.bar
                LayoutZone {
                    id: bottomZone
                    objectName: "zone.bottom"
                    editor: root.editor
                    zone: "bottom"
                    anchors.centerIn: parent
                    width: Math.max(180, bottomRow.implicitWidth)
                    height: 50
                    Row {
                        id: bottomRow
                        anchors.centerIn: parent
                        spacing: 2
                        Repeater {
                            model: root.editor.zones.bottom
                            delegate: LayoutZoneButton {
                                required property var modelData
                                editor: root.editor
                                space: root.space
                                zone: "bottom"
                                button: modelData
                                onMenuRequested: (at) => root.buttonMenu("bottom", modelData.id, at)
                            }
                        }
                    }
                }
            }
        }
    }

    // The part handles, over the container.
    Repeater {
        model: root.editor.partPalette
        delegate: Item {
            id: handle
            required property var modelData
            readonly property var rect: root.editor.handles[modelData.id]
            readonly property bool lit: root.editor.litPart === modelData.id
            readonly property bool hovered: root.editor.hovered === modelData.id
            objectName: "handle." + modelData.id
            visible: rect !== undefined
            x: rect ? rect.x : 0
            y: rect ? rect.y : 0
            width: rect ? rect.width : 0
            height: rect ? rect.height : 0
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title

            LayoutOutline {
                anchors.fill: parent
                radius: 8
                fillColor: handle.lit ? Qt.rgba(1, 1, 1, 0.12) : handle.hovered ? Qt.rgba(1, 1, 1, 0.07) : "transparent"
                strokeColor: handle.lit ? palette.highlight : Qt.rgba(1, 1, 1, 0.22)
                lineWidth: handle.lit ? 2 : 1
            }
            Rectangle {
                visible: root.editor.dragged === handle.modelData.id
                anchors.fill: parent
                radius: 8
                color: Qt.rgba(0, 0, 0, 0.65)
            }
            LayoutDrag {
                editor: root.editor
                space: root.space
                carried: ({ part: handle.modelData.id })
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                enabled: root.editor.hideable.indexOf(handle.modelData.id) >= 0
                onTapped: (point) => root.partMenu(handle.modelData.id,
                                                   root.space.mapFromItem(null, point.scenePosition.x, point.scenePosition.y))
            }
            HoverHandler {
                onHoveredChanged: root.editor.hover(handle.modelData.id, hovered)
            }
        }
    }
}
