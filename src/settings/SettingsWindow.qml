import QtQuick
import QtQuick.Controls
import Pebra.Settings

// The settings window: exactly 900 × 680, its title set once by the
// controller. Ctrl+, opens settings, Ctrl+Q closes this window.
ApplicationWindow {
    id: window

    required property SettingsWindowController controller
    required property SettingsView view

    color: palette.window

    Shortcut {
        sequence: "Ctrl+,"
        onActivated: window.controller.openSettings()
    }
    Shortcut {
        sequence: "Ctrl+Q"
        onActivated: window.controller.performClose()
    }

    SettingsViewFrame {
        anchors.fill: parent
        view: window.view
    }
}
