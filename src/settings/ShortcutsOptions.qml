import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Services
import Pebra.Settings

// The Shortcuts widget's section: the chosen shortcuts in a reorder list
// (name, remove), then a menu adding one of the others while fewer than
// six are chosen. What is chosen reads through the runner's shown(), so
// the first edit stores the whole visible list in "shortcutIDs". It asks
// for a listing each time it is shown.
FormSection {
    id: section

    property ShortcutsRunner runner: ShortcutsRunner
    // Read again with each listing.
    readonly property var chosen: (runner.all, ShortcutsView.ids(runner.shown(AppSettings.shortcutIDs)))
    readonly property var addable: ShortcutsView.addable(chosen, runner.all)

    function store(ids) { AppSettings.shortcutIDs = ids }

    header: (L10n.revision, L10n.text("widget.shortcuts"))
    Component.onCompleted: runner.refresh()
    onVisibleChanged: if (visible) runner.refresh()

    Text {
        objectName: "shortcutsNone"
        visible: section.runner.loaded && section.runner.all.length === 0
        text: (L10n.revision, L10n.text("shortcuts.none"))
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: section.secondary
    }

    ReorderList {
        objectName: "shortcutList"
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        visible: section.chosen.length > 0
        items: section.chosen
        rowHeight: 38
        onMoved: (ids) => section.store(ids)

        row: Component {
            RowLayout {
                id: shortcutRow
                property int index: -1
                readonly property bool valid: index >= 0 && index < section.chosen.length
                readonly property string shortcutId: valid ? section.chosen[index] : ""
                objectName: "shortcutRow"
                visible: valid
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: ShortcutsView.nameOf(shortcutRow.shortcutId, section.runner.all)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                    elide: Text.ElideRight
                }
                Button {
                    objectName: "remove"
                    flat: true
                    implicitWidth: 28
                    implicitHeight: 26
                    contentItem: Symbol { name: "trash"; size: 13; color: palette.buttonText }
                    onClicked: section.store(ShortcutsView.removing(section.chosen, shortcutRow.shortcutId))
                }
            }
        }
    }

    Button {
        id: add
        objectName: "addShortcut"
        visible: section.addable.length > 0
        flat: true
        text: (L10n.revision, ShortcutsView.addLabel(section.chosen.length))
        contentItem: Row {
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus"
                size: 12
                color: palette.buttonText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: add.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.buttonText
            }
        }
        onClicked: menu.popup()

        Menu {
            id: menu
            objectName: "addMenu"
        }
        Instantiator {
            model: section.addable
            delegate: MenuItem {
                required property var modelData
                text: modelData.name
                onTriggered: section.store(ShortcutsView.appending(section.chosen, modelData.id))
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
