import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Services
import Pebra.Settings

// The Shortcuts widget: the chosen shortcuts as buttons (one column below
// four, else two; four make taller buttons), a click running one. With
// none to show: nothing before the first listing, else a note, and while
// shortcuts exist but none is chosen, a pill that opens the settings on
// the home panel. It asks for a listing each time it is shown.
Item {
    id: widget

    property ShortcutsRunner runner: ShortcutsRunner
    // Read again with each listing.
    readonly property var items: (runner.all, runner.shown(AppSettings.shortcutIDs))
    readonly property string state: ShortcutsView.state(runner.loaded, runner.all.length, items.length)
    readonly property int columns: ShortcutsView.columns(items.length)
    readonly property bool tall: ShortcutsView.tall(items.length)

    Component.onCompleted: runner.refresh()
    onVisibleChanged: if (visible) runner.refresh()

    Grid {
        objectName: "shortcutsGrid"
        visible: widget.state === "items"
        anchors.horizontalCenter: parent.horizontalCenter
        columns: widget.columns
        columnSpacing: 5
        rowSpacing: 4
        width: parent.width

        Repeater {
            model: widget.items
            delegate: ShortcutButton {
                required property var modelData
                objectName: "shortcut." + modelData.id
                width: (widget.width - (widget.columns - 1) * 5) / widget.columns
                item: modelData
                tall: widget.tall
                outcome: widget.runner.outcome[modelData.id] || ""
                onClicked: widget.runner.run(modelData)
            }
        }
    }

    Column {
        visible: widget.state === "none" || widget.state === "noneChosen"
        width: parent.width
        spacing: 8
        WidgetNote {
            objectName: "shortcutsNote"
            width: parent.width
            text: (L10n.revision, ShortcutsView.noteText(widget.state))
        }
        WidgetPill {
            objectName: "shortcutsPill"
            visible: title !== ""
            title: (L10n.revision, ShortcutsView.pillTitle(widget.state))
            onClicked: ShortcutsView.choose()
        }
    }
}
