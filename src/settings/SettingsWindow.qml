import QtQuick
import QtQuick.Controls

// The settings window. Its pages join as the settings are built; the menu
// carries the application's commands.
ApplicationWindow {
    id: window

    required property QtObject controller

    title: controller.text("settings.window.title")
    minimumWidth: 640
    minimumHeight: 480
    color: palette.window

    menuBar: MenuBar {
        Menu {
            title: "Pebra"
            Action {
                text: window.controller.text("menu.settings")
                shortcut: "Ctrl+,"
                onTriggered: window.controller.openSettings()
            }
            Action {
                text: window.controller.text("menu.closeSettings")
                shortcut: "Ctrl+Q"
                onTriggered: window.controller.performClose()
            }
            MenuSeparator {}
            Action {
                text: window.controller.text("menu.quit")
                onTriggered: window.controller.quit()
            }
        }
    }
}
