import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Settings

// A pop-up picker with its title on the left: options are {text, value}
// with {divider: true} between groups (SettingsForm). It shows the option
// whose value equals `value`, none when no option does, and reports a pick
// with picked(value) for the owner to write its setting.
FormRow {
    id: row

    property var options: []
    property var value
    property int pickerWidth: 200
    signal picked(var value)

    readonly property int selectedIndex: box.selectedIndex

    MenuPicker {
        id: box
        objectName: "picker"
        width: row.pickerWidth
        options: row.options
        value: row.value
        onPicked: (v) => row.picked(v)
    }
}
