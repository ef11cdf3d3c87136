import QtQuick
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Notch.Panel
import Pebra.Settings
import Pebra.Shelf

// The page router of the open panel: builds the page of `panel` with its
// inputs, or the empty state. The page gets the body's size and nothing
// around it. Pages read the layout-editing flag as LayoutMeasure.editing.
Item {
    id: body
    property string panel
    property var settings: AppSettings
    property var sources: null

    readonly property var route: PanelRoutes.route(panel, settings ? settings.panelParts : ({}))
    readonly property var parts: route.parts
    readonly property Item page: String(route.source) === "" ? null : slot.item

    implicitWidth: String(route.source) === "" ? empty.implicitWidth : slot.implicitWidth
    implicitHeight: String(route.source) === "" ? empty.implicitHeight : slot.implicitHeight

    function src(name) { return sources ? sources[name] : null }

    // Exactly the inputs of each page.
    readonly property var inputs: {
        const s = settings
        switch (route.view) {
        case "MediaView":
            return { nowPlaying: src("nowPlaying"), settings: s, parts: parts, style: s.mediaStyle }
        case "PomodoroView":
            return { pomodoro: src("pomodoro"), parts: parts }
        case "TrayView":
            return { tray: TrayPage.tray, colCount: 8, rowHeight: 87, rowSpacing: 12, gridPad: 12, maxGridHeight: 300 }
        case "TranslateView":
            return { model: src("translate"), parts: parts }
        case "BluetoothView":
            return { manager: src("bluetooth"), parts: parts, editing: body.LayoutMeasure.editing }
        case "SystemStatsView":
            return { stats: src("stats"), parts: parts }
        case "ScreenTimeView":
            return { st: src("screenTime"), parts: parts }
        case "NotesView":
            return { notes: src("notes"), parts: parts, textSize: s.notesTextSize }
        case "TodoView":
            return { todo: src("todo"), parts: parts, start: s.tasksStart, byDue: s.tasksByDue }
        case "ClipboardView":
            return { clipboard: src("clipboard"), columns: s.clipboardColumns }
        case "PhotosView":
            return { settings: s }
        default:
            return ({})
        }
    }

    NotchRootViewSlot {
        id: slot
        anchors.fill: parent
        visible: String(body.route.source) !== ""
        source: body.route.source
        inputs: body.inputs
    }

    PanelEmpty {
        id: empty
        anchors.fill: parent
        visible: String(body.route.source) === ""
        icon: body.route.emptyIcon
        text: (L10n.revision, L10n.text(body.route.emptyText))
    }
}
