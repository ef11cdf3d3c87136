import QtQuick
import Pebra.Settings

// The drag of one element of the layout editor: once the pointer has moved
// 4 pt, every move reports the carried item and the pointer in the editor's
// space; the end reports the drop point once the handler is done.
DragHandler {
    id: handler
    required property LayoutEditor editor
    required property Item space
    property var carried: ({})
    property point last

    target: null
    dragThreshold: 4
    // Once moving, the drag is not given up to the scrolling page.
    grabPermissions: PointerHandler.CanTakeOverFromAnything

    function report() {
        last = space.mapFromItem(null, centroid.scenePosition.x, centroid.scenePosition.y)
        editor.drag(carried, last)
    }
    onCentroidChanged: if (active) report()
    onActiveChanged: {
        if (active) {
            report()
            return
        }
        // The drop may rebuild this element: apply it after the handler.
        const e = editor, p = last
        Qt.callLater(function() { e.end(p) })
    }
}
