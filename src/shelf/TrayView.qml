import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import QtQuick.Shapes
import Pebra.Core
import Pebra.Notch
import Pebra.Notch.Blocks
import Pebra.Shelf

// The tray page: while the tray has files, the toolbar (select toggle,
// selection count, transfer mode, Save…, Remove, Clear) over a grid of
// cards; else the hint. The grid area is at least the height the page's
// measures give, inside a dashed frame.
Item {
    id: root
    property TrayManager tray: null
    property int colCount: 8
    property real rowHeight: 87
    property real rowSpacing: 12
    property real gridPad: 12
    property real maxGridHeight: 300

    readonly property int count: tray ? tray.count : 0
    readonly property real minGridHeight: TrayPage.gridMinHeight(count, colCount, rowHeight, rowSpacing, gridPad,
                                                                   maxGridHeight)
    readonly property alias grid: grid
    readonly property alias toolbar: toolbar

    implicitWidth: 880
    implicitHeight: (toolbar.visible ? toolbar.height + column.spacing : 0) + minGridHeight

    function t(key) { return L10n.revision, L10n.text(key) }

    component IconButton: PressScaleButton {
        id: button
        property string symbol
        property string help
        property color tint: "white"
        width: 24
        height: 22
        Accessible.name: help
        Accessible.role: Accessible.Button
        Symbol {
            anchors.fill: parent
            name: button.symbol
            size: 13
            weight: Font.Medium
            color: button.tint
        }
        ToolTip {
            visible: button.hovering && button.help !== ""
            delay: 600
            contentItem: Text {
                text: button.help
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

    Column {
        id: column
        anchors.fill: parent
        spacing: 8

        RowLayout {
            id: toolbar
            visible: root.count > 0
            x: 2
            width: parent.width - 4
            height: 24
            spacing: 12

            IconButton {
                objectName: "selectToggle"
                readonly property bool all: root.tray ? root.tray.allSelected : false
                symbol: TrayPage.selectSymbol(all)
                help: root.t(TrayPage.selectHelpKey(all))
                tint: all ? TrayPage.accent : Qt.rgba(1, 1, 1, 0.7)
                onClicked: all ? root.tray.deselectAll() : root.tray.selectAll()
            }

            Text {
                objectName: "selectionCount"
                visible: root.tray ? root.tray.selectedCount > 0 : false
                text: root.tray ? String(root.tray.selectedCount) : ""
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(11)
                font.weight: Font.DemiBold
                color: Qt.rgba(1, 1, 1, 0.6)
            }

            Item { Layout.fillWidth: true }

            // The transfer mode: two segments.
            Rectangle {
                objectName: "modePicker"
                Layout.preferredWidth: 128
                Layout.preferredHeight: 22
                radius: 6
                color: Qt.rgba(1, 1, 1, 0.1)
                Row {
                    x: 2
                    y: 2
                    spacing: 0
                    Repeater {
                        model: [root.t("tray.copy"), root.t("tray.move")]
                        delegate: Rectangle {
                            required property string modelData
                            required property int index
                            readonly property bool on: root.tray ? root.tray.transferModeIndex === index : false
                            width: 62
                            height: 18
                            radius: 5
                            color: on ? Qt.rgba(1, 1, 1, 0.24) : "transparent"
                            Text {
                                anchors.centerIn: parent
                                text: parent.modelData
                                textFormat: Text.PlainText
                                font.pointSize: PanelBlocks.pt(11)
                                font.weight: Font.Medium
                                color: Qt.rgba(1, 1, 1, parent.on ? 0.95 : 0.6)
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.tray.transferModeIndex = parent.index
                            }
                        }
                    }
                }
            }

            IconButton {
                objectName: "saveButton"
                symbol: "square.and.arrow.down"
                help: root.t("tray.save")
                tint: Qt.rgba(1, 1, 1, 0.75)
                onClicked: root.saveTargets()
            }
            IconButton {
                objectName: "removeButton"
                symbol: "trash"
                help: root.t("tray.removeSel")
                tint: Qt.rgba(1, 1, 1, 0.6)
                onClicked: root.tray.removeSelected()
            }
            IconButton {
                objectName: "clearButton"
                symbol: "xmark"
                help: root.t("tray.clear")
                tint: Qt.rgba(1, 1, 1, 0.5)
                onClicked: root.tray.clear()
            }
        }

        Item {
            id: area
            objectName: "gridArea"
            width: parent.width
            height: Math.max(root.minGridHeight, parent.height - (toolbar.visible ? toolbar.height + column.spacing : 0))

            PanelEmpty {
                anchors.fill: parent
                visible: root.count === 0
                icon: "tray.and.arrow.down"
                text: root.t("tray.empty")
            }

            GridView {
                id: grid
                anchors.fill: parent
                anchors.margins: root.gridPad
                visible: root.count > 0
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // colCount flexible columns, 10 apart.
                cellWidth: Math.max(20, width / Math.max(1, root.colCount))
                cellHeight: root.rowHeight + root.rowSpacing
                model: root.tray ? root.tray.model : null
                interactive: contentHeight > height
                ScrollBar.vertical: ScrollBar { policy: grid.contentHeight > grid.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }
                delegate: Item {
                    id: slot
                    required property string itemId
                    required property url url
                    required property string name
                    required property string path
                    required property bool selected
                    width: grid.cellWidth
                    height: grid.cellHeight
                    TrayItemCell {
                        anchors.horizontalCenter: parent.horizontalCenter
                        tray: root.tray
                        itemId: slot.itemId
                        url: slot.url
                        name: slot.name
                        path: slot.path
                        selected: slot.selected
                        onMenuRequested: (card, at, entries) => root.openMenu(card, at, entries)
                    }
                }
            }

            // The dashed frame, drawn inside the area.
            Shape {
                anchors.fill: parent
                ShapePath {
                    // Line width 1.2 (the path runs 0.6 inside the bounds),
                    // corner radius 14, dashes 5 on and 4 off (in line widths).
                    strokeColor: Qt.rgba(1, 1, 1, 0.18)
                    strokeWidth: 1.2
                    fillColor: "transparent"
                    strokeStyle: ShapePath.DashLine
                    dashPattern: [5 / 1.2, 4 / 1.2]
                    startX: 0.6 + 14
                    startY: 0.6
                    PathLine { x: area.width - 0.6 - 14; y: 0.6 }
                    PathArc { x: area.width - 0.6; y: 0.6 + 14; radiusX: 14; radiusY: 14 }
                    PathLine { x: area.width - 0.6; y: area.height - 0.6 - 14 }
                    PathArc { x: area.width - 0.6 - 14; y: area.height - 0.6; radiusX: 14; radiusY: 14 }
                    PathLine { x: 0.6 + 14; y: area.height - 0.6 }
                    PathArc { x: 0.6; y: area.height - 0.6 - 14; radiusX: 14; radiusY: 14 }
                    PathLine { x: 0.6; y: 0.6 + 14 }
                    PathArc { x: 0.6 + 14; y: 0.6; radiusX: 14; radiusY: 14 }
                }
            }
        }
    }

    // The card's menu, in the panel's popup window.
    function openMenu(card, at, entries) {
        const menu = menuComponent.createObject(root, { entries: entries })
        menu.triggered.connect((id) => card.runMenu(parseInt(id)))
        menu.closed.connect(() => menu.destroy())
        menu.openAt(at)
    }

    Component {
        id: menuComponent
        NotchRootViewMenu {}
    }

    // Save…: a folder, then the export.
    function saveTargets() {
        folderDialog.open()
    }

    FolderDialog {
        id: folderDialog
        acceptLabel: root.t("tray.save")
        onVisibleChanged: visible ? TrayPanelHold.hold(folderDialog) : TrayPanelHold.release(folderDialog)
        onAccepted: root.tray.exportTargets(selectedFolder)
        Component.onDestruction: TrayPanelHold.release(folderDialog)
    }
}
