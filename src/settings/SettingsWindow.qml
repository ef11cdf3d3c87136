import QtQuick
import QtQuick.Controls
import Pebra.Core
import Pebra.Photos

// The settings window; its menu carries the application's commands.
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

    // The photo server's section, while the photos page's options are
    // selected.
    Loader {
        objectName: "photosOptions"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        active: window.controller.optionsPage === "photos"
        sourceComponent: PhotosOptions {
            drive: PhotoDrive
        }
    }
}
