import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings
import Pebra.Snapping

// The Windows tab: the banner while windows cannot be moved, the dragging
// switches, and the shortcuts with one recorder per layout.
FormPage {
    id: page

    property alias model: options

    WindowOptionsModel { id: options }

    readonly property bool hasStored: Object.keys(AppSettings.snapShortcuts).length > 0

    FormSection {
        objectName: "trustBanner"
        visible: !options.trusted
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Symbol {
                Layout.preferredWidth: 20
                name: "hand.raised"
                size: 15
                color: "#FF9500"
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: (L10n.revision, L10n.text("win.trust"))
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 13
                    color: palette.windowText
                }
                Text {
                    Layout.fillWidth: true
                    text: (L10n.revision, L10n.text("win.trust.help"))
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    color: page.secondary
                }
            }
        }
    }

    FormSection {
        header: (L10n.revision, L10n.text("win.drag"))
        TintedSwitchStyle {
            objectName: "snapEdges"
            text: (L10n.revision, L10n.text("win.edges"))
            checked: AppSettings.snapEdges
            onToggled: (on) => AppSettings.snapEdges = on
        }
        TintedSwitchStyle {
            objectName: "snapPanel"
            text: (L10n.revision, L10n.text("win.panel"))
            checked: AppSettings.snapPanel
            onToggled: (on) => AppSettings.snapPanel = on
        }
        TintedSwitchStyle {
            objectName: "snapRestore"
            text: (L10n.revision, L10n.text("win.restore"))
            checked: AppSettings.snapRestore
            onToggled: (on) => AppSettings.snapRestore = on
        }
    }

    FormSection {
        footer: (L10n.revision, L10n.text("win.keys.help"))
        headerRow: Component {
            RowLayout {
                Text {
                    text: (L10n.revision, L10n.text("win.keys"))
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: palette.windowText
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "restoreDefaults"
                    visible: page.hasStored
                    flat: true
                    font.pixelSize: 11
                    text: (L10n.revision, L10n.text("settings.restoreDefault"))
                    onClicked: options.restoreDefaults()
                }
            }
        }

        TintedSwitchStyle {
            objectName: "snapKeys"
            text: (L10n.revision, L10n.text("win.keys.on"))
            checked: AppSettings.snapKeys
            onToggled: (on) => AppSettings.snapKeys = on
        }

        Repeater {
            model: AppSettings.snapKeys ? options.groups : []
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: parent.modelData
                    delegate: RowLayout {
                        id: layoutRow
                        required property var modelData
                        readonly property var shortcut: (AppSettings.snapShortcuts, options.shortcut(modelData.id))
                        objectName: "layout." + modelData.id
                        Layout.fillWidth: true
                        spacing: 10
                        LayoutIcon { layout: layoutRow.modelData.id }
                        Text {
                            Layout.fillWidth: true
                            text: layoutRow.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: palette.windowText
                        }
                        ShortcutField {
                            id: field
                            objectName: "field." + layoutRow.modelData.id
                            Layout.preferredWidth: 130
                            Layout.preferredHeight: 24
                            key: layoutRow.shortcut.key
                            modifiers: layoutRow.shortcut.modifiers
                            onSave: (key, modifiers) => options.save(layoutRow.modelData.id, key, modifiers)
                            onRecording: (on) => options.recording(on)

                            Rectangle {
                                x: 0.5
                                y: 0.5
                                width: parent.width - 1
                                height: parent.height - 1
                                radius: 6
                                color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b,
                                               field.active ? 0.14 : 0.06)
                                border.width: 1
                                border.color: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                                      palette.windowText.b, field.active ? 0.45 : 0.14)
                            }
                            Text {
                                anchors.centerIn: parent
                                text: field.text
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.weight: field.dim ? Font.Normal : Font.Medium
                                color: field.dim ? page.secondary : palette.windowText
                            }
                        }
                    }
                }
            }
        }
    }
}
