import QtQuick
import Pebra.Core
import Pebra.Settings

// A pop-up picker of the panel's pages, each shown by its page-title row.
PopUpPicker {
    options: (L10n.revision, SettingsForm.pageOptions())
}
