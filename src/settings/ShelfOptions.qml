import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings
import Pebra.Shelf

// The tray's options, written to the tray itself: the transfer of files
// dragged out, and the maximum number of files (0 for none), in steps of 5.
FormSection {
    id: section

    property TrayManager tray: null
    readonly property int maximum: tray ? tray.maxItems : 0

    header: (L10n.revision, L10n.text("settings.shelf"))

    PopUpPicker {
        objectName: "shelfMode"
        label: (L10n.revision, L10n.text("settings.shelfMode"))
        pickerWidth: 140
        options: (L10n.revision, PanelOptionsModel.transferOptions())
        value: section.tray ? section.tray.transferModeIndex : 0
        onPicked: (v) => { if (section.tray) section.tray.transferModeIndex = v }
    }
    FormStepper {
        objectName: "shelfMax"
        label: (L10n.revision, L10n.text("settings.shelfMax"))
        minimum: 0
        maximum: 200
        step: 5
        value: section.maximum
        valueText: PanelOptionsModel.maxText(section.maximum)
        monospacedValue: true
        onEdited: (v) => PanelOptionsModel.setTrayMax(section.tray, v)
    }
}
