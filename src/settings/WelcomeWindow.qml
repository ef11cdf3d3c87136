import QtQuick
import QtQuick.Controls
import Pebra.Settings

// The onboarding window: 600 × 590, its title set once by its owner. Return
// presses the prominent button of the footer.
ApplicationWindow {
    id: window

    required property WelcomeView view

    color: palette.window

    Shortcut {
        sequences: ["Return", "Enter"]
        onActivated: window.view.primary()
    }

    WelcomeViewFrame {
        anchors.fill: parent
        view: window.view
    }
}
