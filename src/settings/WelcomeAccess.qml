import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// The permissions page: one row per permission with its state or the
// button that asks for it.
ColumnLayout {
    id: page

    required property WelcomeView view

    spacing: 0

    WelcomeHeading {
        title: (L10n.revision, L10n.text("welcome.permissions.title"))
        subtitle: (L10n.revision, L10n.text("welcome.permissions"))
    }
    WelcomeCard {
        Repeater {
            model: page.view.permissionRows
            delegate: ColumnLayout {
                id: entry
                required property var modelData
                required property int index
                Layout.fillWidth: true
                spacing: 0
                WelcomeSplit { visible: entry.index > 0 }
                WelcomeLine {
                    objectName: "permission." + entry.modelData.kind
                    icon: entry.modelData.icon
                    title: entry.modelData.title
                    why: entry.modelData.why
                    Item {
                        readonly property string control: entry.modelData.control
                        implicitWidth: shown.implicitWidth
                        implicitHeight: shown.implicitHeight
                        Loader {
                            id: shown
                            sourceComponent: ({ granted: grantedMark, openSettings: settingsButton,
                                                unavailable: unavailableNote, allow: allowButton })[parent.control]
                        }
                        Component {
                            id: grantedMark
                            Row {
                                objectName: "granted"
                                spacing: 4
                                Symbol {
                                    name: "checkmark"
                                    size: 12
                                    color: "#34C759"
                                    anchors.verticalCenter: parent.verticalCenter
                                }
                                Text {
                                    text: (L10n.revision, L10n.text("welcome.granted"))
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    font.weight: Font.Medium
                                    color: "#34C759"
                                }
                            }
                        }
                        Component {
                            id: settingsButton
                            Button {
                                objectName: "openSettings"
                                text: (L10n.revision, L10n.text("home.calendar.settings"))
                                onClicked: page.view.openSettings(entry.modelData.kind)
                            }
                        }
                        Component {
                            id: unavailableNote
                            Text {
                                objectName: "unavailable"
                                text: (L10n.revision, L10n.text("settings.unavailable"))
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.6)
                            }
                        }
                        Component {
                            id: allowButton
                            Button {
                                objectName: "allow"
                                text: (L10n.revision, L10n.text("win.trust.button"))
                                onClicked: page.view.ask(entry.modelData.kind)
                            }
                        }
                    }
                }
            }
        }
    }
    Item { Layout.fillHeight: true }
}
