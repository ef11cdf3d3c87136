import QtQuick
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Notch.Panel
import Pebra.Settings

// The page router of the open panel: builds the page of `panel` with its
// inputs, read by the routing table over the body (settings, sources, parts,
// editing), or the empty state. The page gets the body's size and nothing
// around it. Pages read the layout-editing flag as LayoutMeasure.editing.
Item {
    id: body
    property string panel
    property var settings: AppSettings
    property var sources: null

    readonly property var route: PanelRoutes.route(panel, settings ? settings.panelParts : ({}))
    readonly property var parts: route.parts
    readonly property bool editing: body.LayoutMeasure.editing
    readonly property Item page: String(route.source) === "" ? null : slot.item

    implicitWidth: String(route.source) === "" ? empty.implicitWidth : slot.implicitWidth
    implicitHeight: String(route.source) === "" ? empty.implicitHeight : slot.implicitHeight

    NotchRootViewSlot {
        id: slot
        anchors.fill: parent
        visible: String(body.route.source) !== ""
        source: body.route.source
        table: body.route.inputs
        scope: body
    }

    PanelEmpty {
        id: empty
        anchors.fill: parent
        visible: String(body.route.source) === ""
        icon: body.route.emptyIcon
        text: (L10n.revision, L10n.text(body.route.emptyText))
    }
}
