import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// The Menu bar tab: which readings show in the menu bar, and how they draw.
// With a sampling service each row shows the reading's current value; the
// page never asks the service to sample.
FormPage {
    id: page

    property QtObject stats: null

    // A reading's headline text for the latest sample, redrawn with each
    // one (the service publishes `now`: {reading: {value, …}}).
    component LiveValue: Text {
        required property string reading
        required property QtObject stats
        readonly property var latest: stats && stats.now ? stats.now[reading] : undefined
        text: latest && latest.value !== undefined ? latest.value : ""
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: page.secondary
    }

    FormSection {
        header: (L10n.revision, L10n.text("menuBar.show"))
        footer: (L10n.revision, L10n.text("menuBar.help"))
        Repeater {
            model: (L10n.revision, MenuBarChoices.rowList())
            delegate: TintedSwitchStyle {
                id: readingRow
                required property var modelData
                objectName: "reading." + modelData.id
                Layout.fillWidth: true
                text: modelData.title
                checked: AppSettings.menuBarReadings.indexOf(modelData.id) >= 0
                onToggled: (on) => AppSettings.menuBarReadings =
                           MenuBarChoices.toggled(AppSettings.menuBarReadings, modelData.id, on)
                label: Component {
                    Row {
                        spacing: 10
                        Symbol {
                            width: 20
                            anchors.verticalCenter: parent.verticalCenter
                            name: readingRow.modelData.icon
                            size: 13
                            color: readingRow.modelData.color
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: readingRow.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: palette.windowText
                        }
                        Loader {
                            anchors.verticalCenter: parent.verticalCenter
                            active: page.stats !== null
                            sourceComponent: LiveValue {
                                objectName: "live." + readingRow.modelData.id
                                reading: readingRow.modelData.id
                                stats: page.stats
                            }
                        }
                    }
                }
            }
        }
    }

    FormSection {
        TintedSwitchStyle {
            objectName: "menuBarGraph"
            text: (L10n.revision, L10n.text("menuBar.graph"))
            checked: AppSettings.menuBarGraph
            onToggled: (on) => AppSettings.menuBarGraph = on
        }
        PopUpPicker {
            objectName: "menuBarCores"
            visible: AppSettings.menuBarGraph
            label: (L10n.revision, L10n.text("menuBar.cpuBars"))
            options: (L10n.revision, MenuBarChoices.cpuBarsOptions())
            value: AppSettings.menuBarCores
            onPicked: (v) => AppSettings.menuBarCores = v
        }
        TintedSwitchStyle {
            objectName: "menuBarNumber"
            visible: AppSettings.menuBarGraph
            text: (L10n.revision, L10n.text("menuBar.number"))
            checked: AppSettings.menuBarNumber
            onToggled: (on) => AppSettings.menuBarNumber = on
        }
        PopUpPicker {
            objectName: "menuBarInterval"
            label: (L10n.revision, L10n.text("menuBar.every"))
            options: (L10n.revision, MenuBarChoices.intervalOptions())
            value: AppSettings.menuBarInterval
            onPicked: (v) => AppSettings.menuBarInterval = v
        }
    }
}
