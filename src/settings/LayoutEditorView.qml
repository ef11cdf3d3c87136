import QtQuick
import QtQuick.Controls
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// The layout editor: the page picker, the miniature, the help line and the
// palettes, with the drag ghost over them. Its own item is the "layout"
// space every frame and pointer position is measured in.
Item {
    id: root
    required property var settings
    required property SettingsNav nav
    property var sources
    readonly property LayoutEditor editor: editorModel

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    implicitHeight: column.implicitHeight + 8
    LayoutMeasure.spaceName: LayoutMeasure.space

    LayoutEditor {
        id: editorModel
        settings: root.settings
        nav: root.nav
        frames: root.LayoutMeasure.frames
    }

    Column {
        id: column
        y: 4
        width: root.width
        spacing: 10

        Row {
            spacing: 8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: (L10n.revision, L10n.text("layout.panel"))
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.windowText
            }
            MenuPicker {
                objectName: "layoutPage"
                width: implicitWidth
                options: (L10n.revision, SettingsForm.pageOptions())
                value: editorModel.panel
                onPicked: (v) => editorModel.panel = v
                Accessible.name: (L10n.revision, L10n.text("layout.panel"))
            }
        }

        LayoutMiniature {
            width: column.width
            editor: editorModel
            space: root
            settings: root.settings
            sources: root.sources
            onSlotMenu: (index, at) => menu.show(L10n.text("weather.remove"), () => editorModel.removeWidget(index), at)
            onButtonMenu: (zone, id, at) => menu.show(L10n.text("weather.remove"), () => editorModel.removeButton(zone, id), at)
            onPartMenu: (id, at) => menu.show(L10n.text("layout.hide"), () => editorModel.toggle(id), at)
        }

        Text {
            objectName: "layoutHelp"
            width: column.width
            text: editorModel.help
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: root.secondary
        }

        // Home: widgets and buttons.
        Column {
            visible: editorModel.isHome
            width: column.width
            spacing: 6

            LayoutHeading { text: (L10n.revision, L10n.text("layout.widgets")) }
            Grid {
                id: widgetGrid
                columns: 6
                spacing: 6
                readonly property real cell: (column.width - 5 * 6) / 6
                Repeater {
                    model: root.editor.widgetPalette
                    delegate: LayoutChip {
                        required property var modelData
                        objectName: "chip.widget." + modelData.kind
                        width: widgetGrid.cell
                        editor: root.editor
                        space: root
                        symbol: modelData.icon
                        title: modelData.title
                        used: root.editor.usedWidgets.indexOf(modelData.kind) >= 0
                        carried: ({ widget: modelData.kind, from: -1 })
                        onClicked: root.editor.tapped(modelData.kind)
                    }
                }
            }

            LayoutHeading { text: (L10n.revision, L10n.text("layout.buttons")) }
            Grid {
                id: buttonGrid
                columns: 6
                spacing: 6
                readonly property real cell: (column.width - 5 * 6) / 6
                Repeater {
                    model: root.editor.buttonPalette
                    delegate: LayoutChip {
                        required property var modelData
                        objectName: "chip.button." + modelData.index
                        width: buttonGrid.cell
                        editor: root.editor
                        space: root
                        symbol: modelData.symbol
                        title: modelData.title
                        used: root.editor.usedButtons.indexOf(modelData.index) >= 0
                        carried: ({ palette: modelData.index })
                        onClicked: root.editor.show(modelData.action)
                    }
                }
            }
        }

        // Other pages: their parts.
        Column {
            visible: editorModel.showsPartPalette
            width: column.width
            spacing: 6

            LayoutHeading { text: (L10n.revision, L10n.text("layout.parts")) }
            Grid {
                id: partGrid
                columns: 4
                spacing: 6
                readonly property real cell: (column.width - 3 * 6) / 4
                Repeater {
                    model: root.editor.partPalette
                    delegate: LayoutChip {
                        required property var modelData
                        objectName: "chip.part." + modelData.id
                        width: partGrid.cell
                        editor: root.editor
                        space: root
                        symbol: modelData.icon
                        title: modelData.title
                        checked: root.editor.order.indexOf(modelData.id) >= 0
                        carried: ({ part: modelData.id })
                        onClicked: root.editor.toggle(modelData.id)
                    }
                }
            }
        }
    }

    LayoutGhost {
        objectName: "ghost"
        z: 10
        editor: editorModel
        settings: root.settings
        sources: root.sources
    }

    // The one context menu: Remove or Hide.
    Menu {
        id: menu
        property var action: null
        function show(text, run, at) {
            entry.text = text
            action = run
            x = at.x
            y = at.y
            open()
        }
        MenuItem {
            id: entry
            onTriggered: if (menu.action) menu.action()
        }
    }
}
