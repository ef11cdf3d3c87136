import QtQuick
import Pebra.Notch.Panel

// Hosts a view given by its QML file with a map of inputs. The inputs are
// the view's initial properties and are pushed again whenever the map
// changes. Each input must be a property the view declares: names it does
// not declare are listed in `undeclared` and reported as an error. Without
// a file the slot is empty.
//
// The map is either given, or read from a table of inputs (`table`:
// [{name, from, value, when}], see ViewInput) over the host's `scope`; a
// `piece` names a root-view piece whose file and table PanelRoutes knows.
Item {
    id: slot
    property string piece
    readonly property var pieceRoute: piece !== "" ? PanelRoutes.piece(piece) : null
    property url source: pieceRoute ? pieceRoute.source : ""
    property var table: pieceRoute ? pieceRoute.inputs : null
    property QtObject scope: null
    property var inputs: table ? slot.resolve(table, scope) : ({})
    readonly property Item item: loader.item
    readonly property list<string> undeclared: loader.item ? PanelRoutes.undeclared(loader.item, Object.keys(inputs || {})) : []

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    onUndeclaredChanged: {
        if (undeclared.length > 0)
            console.error(String(source) + " declares no input " + undeclared.join(", "))
    }

    // The value at a dotted path of `scope`; `missing` when an object on
    // the way is.
    function read(scope, path, missing) {
        let v = scope
        for (const name of path.split(".")) {
            if (v === null || v === undefined)
                return missing
            v = v[name]
        }
        return v
    }

    // The inputs of a table over a scope: a fixed value as it stands, a
    // path's value, or the input's value where the path breaks or the
    // value's `when` does not hold.
    function resolve(table, scope) {
        const m = {}
        for (const i of table) {
            if (i.from === "") {
                m[i.name] = i.value
                continue
            }
            const v = read(scope, i.from, i.value)
            m[i.name] = i.when !== "" && !(v && v[i.when]) ? i.value : v
        }
        return m
    }

    // A C++ value (a gadget) read off a property follows that property: the
    // one the view holds already reads the new value and compares equal, so
    // it is given again for the view's bindings to see the change.
    function valueType(v) {
        return typeof v === "object" && v !== null && !Array.isArray(v) && typeof v.objectName !== "string"
               && Object.getPrototypeOf(v) !== Object.prototype
    }

    function push() {
        const it = loader.item
        if (!it || !inputs)
            return
        for (const k in inputs) {
            if (k in it && (it[k] !== inputs[k] || valueType(inputs[k])))
                it[k] = inputs[k]
        }
    }

    function reload() {
        if (String(source) === "")
            loader.source = ""
        else
            loader.setSource(source, inputs || {})
    }

    Loader {
        id: loader
        anchors.fill: parent
    }

    property bool completed: false
    onSourceChanged: if (completed) reload()
    onInputsChanged: push()
    Component.onCompleted: {
        completed = true
        reload()
    }
}
