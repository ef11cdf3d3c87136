import QtQuick
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Notch.Panel

// The widget of one kind, built from the table of WidgetRoutes with its
// inputs: the settings store, a manager of `sources`, or one of the board's
// actions. A kind whose view is not built yet, and `none`, show nothing.
// While the layout is being edited the actions do nothing.
Item {
    id: body
    property string kind: "none"
    property var settings: null
    property var sources: null
    // open(page), launched(), lockKeyboard(): the board's panel actions.
    property var open: function(page) {}
    property var launched: function() {}
    property var lockKeyboard: function() {}

    readonly property bool editing: body.LayoutMeasure.editing
    readonly property var route: WidgetRoutes.route(kind)
    readonly property Item item: slot.item

    implicitWidth: slot.implicitWidth
    implicitHeight: slot.implicitHeight

    function value(from) {
        if (from === "settings")
            return body.settings
        if (from.startsWith("sources."))
            return body.sources ? body.sources[from.slice(8)] : null
        if (body.editing)
            return function() {}
        if (from.startsWith("page:")) {
            const page = from.slice(5)
            return function() { body.open(page) }
        }
        if (from === "launched")
            return function() { body.launched() }
        if (from === "lockKeyboard")
            return function() { body.lockKeyboard() }
        return null
    }

    NotchRootViewSlot {
        id: slot
        anchors.fill: parent
        source: body.route.source
        inputs: {
            const m = {}
            for (const i of body.route.inputs)
                m[i.name] = body.value(i.from)
            return m
        }
    }
}
