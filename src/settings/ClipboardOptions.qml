import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings
import Pebra.Shelf

// The clipboard history's options: recording on or off and the number of
// items kept, both through the history itself, and the page's columns.
FormSection {
    id: section

    property ClipboardManager clipboard: null

    header: (L10n.revision, L10n.text("panel.clipboard"))
    footer: (L10n.revision, L10n.text("clip.intro.body"))

    TintedSwitchStyle {
        objectName: "clipKeep"
        text: (L10n.revision, L10n.text("settings.clip.keep"))
        checked: section.clipboard ? section.clipboard.enabled : false
        onToggled: (on) => { if (section.clipboard) section.clipboard.setEnabled(on) }
    }
    PopUpPicker {
        objectName: "clipLimit"
        label: (L10n.revision, L10n.text("settings.clip.limit"))
        pickerWidth: 110
        options: PanelOptionsModel.limitOptions()
        value: section.clipboard ? section.clipboard.limit : 50
        onPicked: (v) => { if (section.clipboard) section.clipboard.setLimit(v) }
    }
    SegmentedPicker {
        objectName: "clipColumns"
        label: (L10n.revision, L10n.text("settings.clip.columns"))
        options: PanelOptionsModel.columnOptions()
        value: AppSettings.clipboardColumns
        onPicked: (v) => AppSettings.clipboardColumns = v
    }
}
