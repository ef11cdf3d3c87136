import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings

// The Tabs and buttons tab: one editor per strip of the open panel, each
// writing its strip of the settings at once (the notch follows).
FormPage {
    id: page

    required property SettingsView view
    // [{strip, title, maxCount}]: right column, bottom row, header.
    readonly property var editors: (L10n.revision, view.buttonEditors())

    ButtonListEditor {
        objectName: "editor.right"
        title: page.editors[0].title
        maxCount: page.editors[0].maxCount
        buttons: AppSettings.rightButtons
        defaults: (AppSettings.rightButtons, page.view.stripDefaults("right"))
        onWrite: (b) => AppSettings.rightButtons = b
    }
    ButtonListEditor {
        objectName: "editor.bottom"
        title: page.editors[1].title
        maxCount: page.editors[1].maxCount
        buttons: AppSettings.bottomButtons
        defaults: (AppSettings.bottomButtons, page.view.stripDefaults("bottom"))
        onWrite: (b) => AppSettings.bottomButtons = b
    }
    ButtonListEditor {
        objectName: "editor.header"
        title: page.editors[2].title
        maxCount: page.editors[2].maxCount
        buttons: AppSettings.headerButtons
        defaults: (AppSettings.headerButtons, page.view.stripDefaults("header"))
        onWrite: (b) => AppSettings.headerButtons = b
    }
    Item { Layout.preferredHeight: 8 }
}
