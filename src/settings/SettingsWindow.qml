import QtQuick
import QtQuick.Controls
import Pebra 1.0

// The settings window. Its pages join as the settings are built; the menu
// carries the application's commands.
ApplicationWindow {
    id: window

    required property QtObject controller

    title: (L10n.revision, controller.text("settings.window.title"))
    minimumWidth: 640
    minimumHeight: 480
    color: palette.window

    menuBar: MenuBar {
        Menu {
            title: "Pebra"
            Action {
                text: (L10n.revision, window.controller.text("menu.settings"))
                shortcut: "Ctrl+,"
                onTriggered: window.controller.openSettings()
            }
            Action {
                text: (L10n.revision, window.controller.text("menu.closeSettings"))
                shortcut: "Ctrl+Q"
                onTriggered: window.controller.performClose()
            }
            MenuSeparator {}
            Action {
                text: (L10n.revision, window.controller.text("menu.quit"))
                onTriggered: window.controller.quit()
            }
        }
    }
}
