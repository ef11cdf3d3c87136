import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// The tour page: four gestures to try on the notch, each ticked once it has
// been performed.
ColumnLayout {
    id: page

    required property WelcomeView view

    spacing: 0

    WelcomeHeading {
        title: (L10n.revision, L10n.text("welcome.tour"))
        subtitle: (L10n.revision, L10n.text("welcome.tour.text"))
    }
    WelcomeCard {
        Repeater {
            // By index, so that a row stays and its mark can spring.
            model: page.view.tourRows.length
            delegate: ColumnLayout {
                id: entry
                required property int index
                readonly property var modelData: page.view.tourRows[index]
                Layout.fillWidth: true
                spacing: 0
                WelcomeSplit { visible: entry.index > 0 }
                WelcomeLine {
                    icon: entry.modelData.icon
                    title: entry.modelData.title
                    why: entry.modelData.why
                    Symbol {
                        id: mark
                        objectName: "tick." + entry.modelData.gesture
                        readonly property bool done: entry.modelData.done
                        name: done ? "checkmark.circle.fill" : "circle"
                        size: 19
                        color: done ? "#34C759"
                                    : Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.2)
                        // The new symbol springs in (response 0.5, damping 1).
                        onDoneChanged: { pop.stop(); scale = 0.6; pop.start() }
                        SpringAnimation {
                            id: pop
                            target: mark
                            property: "scale"
                            to: 1
                            spring: Springs.params(0.5, 1).spring
                            damping: Springs.params(0.5, 1).damping
                            mass: Springs.params(0.5, 1).mass
                            epsilon: 0.001
                        }
                    }
                }
            }
        }
    }
    Item { Layout.fillHeight: true }
}
