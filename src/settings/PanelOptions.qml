import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Pebra.Core
import Pebra.Media
import Pebra.Photos
import Pebra.Settings

// The options of the edited page below the layout editor, by page id:
// media style and waveform, the focus timer, the tray, translation,
// Bluetooth and system alerts, tasks, notes, clipboard and the photo
// server; nothing for any other id.
ColumnLayout {
    id: options

    property string panel: ""
    property var settings: AppSettings
    property var sources
    // The scrolled area the page sits in: the waveform preview moves only
    // while it shows there.
    property Item viewport: null

    readonly property string content: PanelOptionsModel.content(panel)
    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    spacing: 18

    Loader {
        Layout.fillWidth: true
        Layout.preferredHeight: item ? item.implicitHeight : 0
        active: options.content !== ""
        sourceComponent: {
            switch (options.content) {
            case "media": return media
            case "pomodoro": return pomodoro
            case "tray": return tray
            case "translate": return translate
            case "bluetooth": return bluetooth
            case "stats": return stats
            case "tasks": return tasks
            case "notes": return notes
            case "clipboard": return clipboard
            case "photos": return photos
            default: return null
            }
        }
    }

    Component {
        id: media
        ColumnLayout {
            spacing: 18
            FormSection {
                header: (L10n.revision, L10n.text("mediaStyle.title"))
                MediaStylePicker {
                    objectName: "mediaStyle"
                    selection: AppSettings.mediaStyle
                    nowPlaying: options.sources ? options.sources.nowPlaying : null
                    settings: AppSettings
                    labelColor: palette.windowText
                    onSelected: (style) => AppSettings.mediaStyle = style
                }
            }
            FormSection {
                objectName: "waveSection"
                header: (L10n.revision, L10n.text("settings.waveSection"))
                TintedSwitchStyle {
                    objectName: "showWaveform"
                    text: (L10n.revision, L10n.text("settings.showWave"))
                    checked: AppSettings.showWaveform
                    onToggled: (on) => AppSettings.showWaveform = on
                }
                SegmentedPicker {
                    objectName: "waveStyle"
                    label: (L10n.revision, L10n.text("settings.waveStyle"))
                    options: (L10n.revision, PanelOptionsModel.waveStyleOptions())
                    value: PanelOptionsModel.waveStyle(AppSettings.waveformStyleRaw)
                    onPicked: (v) => AppSettings.waveformStyleRaw = v
                }
                PopUpPicker {
                    objectName: "waveColorMode"
                    label: (L10n.revision, L10n.text("settings.waveColor"))
                    options: (L10n.revision, PanelOptionsModel.colorModeOptions())
                    value: PanelOptionsModel.colorMode(AppSettings.waveformColorModeRaw)
                    onPicked: (v) => AppSettings.waveformColorModeRaw = v
                }
                FormRow {
                    objectName: "colorWell"
                    visible: PanelOptionsModel.showsColorWell(AppSettings.waveformColorModeRaw)
                    label: (L10n.revision, L10n.text("settings.pickColor"))
                    Rectangle {
                        objectName: "colorSwatch"
                        width: 44
                        height: 22
                        radius: 5
                        color: PanelOptionsModel.customColor(AppSettings.waveformColorHex)
                        border.width: 1
                        border.color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.25)
                        Accessible.role: Accessible.Button
                        Accessible.name: (L10n.revision, L10n.text("settings.pickColor"))
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                colorDialog.selectedColor = parent.color
                                colorDialog.open()
                            }
                        }
                        ColorDialog {
                            id: colorDialog
                            objectName: "colorDialog"
                            title: (L10n.revision, L10n.text("settings.pickColor"))
                            onAccepted: AppSettings.waveformColorHex = PanelOptionsModel.hexString(selectedColor)
                        }
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    Text {
                        text: (L10n.revision, L10n.text("settings.barCount"))
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    FormSlider {
                        objectName: "barCount"
                        Accessible.name: (L10n.revision, L10n.text("settings.barCount"))
                        minimum: 8
                        maximum: 60
                        step: 1
                        value: AppSettings.barCount
                        onMoved: (v) => AppSettings.barCount = PanelOptionsModel.barCount(v)
                    }
                    Text {
                        objectName: "barCountValue"
                        Layout.minimumWidth: 22
                        horizontalAlignment: Text.AlignRight
                        text: String(AppSettings.barCount)
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.family: "monospace"
                        color: options.secondary
                    }
                }
                Rectangle {
                    id: preview
                    objectName: "wavePreview"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 60
                    radius: 10
                    color: "black"

                    // Only while some of it lies inside the scrolled area.
                    readonly property bool onScreen: {
                        const v = options.viewport
                        if (!v || !v.contentItem) return true
                        // The place in the scrolled content, each step read
                        // so that a move of any of them asks again.
                        let top = 0
                        for (let p = preview; p && p !== v.contentItem; p = p.parent) top += p.y
                        return top + preview.height > v.contentY && top < v.contentY + v.height
                    }

                    WaveformTint {
                        id: tint
                        settings: AppSettings
                        artwork: "grey"
                    }
                    WaveformView {
                        objectName: "previewWaveform"
                        x: 24
                        width: parent.width - 48
                        height: 34
                        anchors.verticalCenter: parent.verticalCenter
                        visible: preview.onScreen
                        isPlaying: true
                        color: tint.color
                        style: PanelOptionsModel.waveStyle(AppSettings.waveformStyleRaw)
                        barCount: AppSettings.barCount
                    }
                }
            }
        }
    }

    Component {
        id: pomodoro
        FormSection {
            objectName: "pomodoroSection"
            header: (L10n.revision, L10n.text("settings.pomodoro"))
            Repeater {
                model: (L10n.revision, PanelOptionsModel.lengthRows())
                delegate: FormStepper {
                    id: stepper
                    required property var modelData
                    objectName: "length." + modelData.mode
                    label: modelData.title
                    minimum: 1
                    maximum: modelData.maximum
                    step: 1
                    value: PanelOptionsModel.minutes(AppSettings.pomodoroMinutes, modelData.mode)
                    valueText: (L10n.revision, PanelOptionsModel.minutesText(value))
                    monospacedValue: true
                    onEdited: (v) => PanelOptionsModel.setMinutes(options.sources ? options.sources.pomodoro : null,
                                                                  modelData.mode, v, stepper.value)
                }
            }
            TintedSwitchStyle {
                objectName: "pomodoroSound"
                text: (L10n.revision, L10n.text("settings.pomoSound"))
                checked: AppSettings.pomodoroSound
                onToggled: (on) => AppSettings.pomodoroSound = on
            }
            TintedSwitchStyle {
                objectName: "pomodoroControls"
                text: (L10n.revision, L10n.text("settings.pomoControls"))
                checked: AppSettings.showPomodoroControls
                onToggled: (on) => AppSettings.showPomodoroControls = on
            }
        }
    }

    Component {
        id: tray
        ShelfOptions { tray: PanelOptionsModel.tray }
    }

    Component {
        id: translate
        TranslateOptions { model: options.sources ? options.sources.translate : null }
    }

    Component {
        id: bluetooth
        FormSection {
            header: (L10n.revision, L10n.text("settings.alerts"))
            TintedSwitchStyle {
                objectName: "alertBluetooth"
                text: (L10n.revision, L10n.text("settings.alerts.bluetooth"))
                checked: AppSettings.alertBluetooth
                onToggled: (on) => AppSettings.alertBluetooth = on
            }
        }
    }

    Component {
        id: stats
        FormSection {
            header: (L10n.revision, L10n.text("settings.alerts"))
            TintedSwitchStyle {
                objectName: "alertSystem"
                text: (L10n.revision, L10n.text("settings.alerts.system"))
                checked: AppSettings.alertSystem
                onToggled: (on) => AppSettings.alertSystem = on
            }
        }
    }

    Component {
        id: tasks
        FormSection {
            id: tasksSection
            readonly property var offered: (L10n.revision, PanelOptionsModel.offeredFilters(AppSettings.panelParts))
            header: (L10n.revision, L10n.text("panel.tasks"))
            PopUpPicker {
                objectName: "tasksStart"
                label: (L10n.revision, L10n.text("settings.tasks.start"))
                options: tasksSection.offered
                value: PanelOptionsModel.shownFilter(AppSettings.tasksStart, tasksSection.offered)
                onPicked: (v) => AppSettings.tasksStart = v
            }
            TintedSwitchStyle {
                objectName: "tasksByDue"
                text: (L10n.revision, L10n.text("settings.tasks.byDue"))
                checked: AppSettings.tasksByDue
                onToggled: (on) => AppSettings.tasksByDue = on
            }
        }
    }

    Component {
        id: notes
        FormSection {
            header: (L10n.revision, L10n.text("panel.notes"))
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Text {
                    text: (L10n.revision, L10n.text("settings.notes.size"))
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                FormSlider {
                    objectName: "notesSize"
                    Accessible.name: (L10n.revision, L10n.text("settings.notes.size"))
                    minimum: 12
                    maximum: 20
                    step: 1
                    value: AppSettings.notesTextSize
                    onMoved: (v) => AppSettings.notesTextSize = v
                }
                Text {
                    objectName: "notesSizeValue"
                    Layout.minimumWidth: 22
                    horizontalAlignment: Text.AlignRight
                    text: String(Math.round(AppSettings.notesTextSize))
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.family: "monospace"
                    color: options.secondary
                }
            }
        }
    }

    Component {
        id: clipboard
        ClipboardOptions { clipboard: options.sources ? options.sources.clipboard : null }
    }

    Component {
        id: photos
        FormSection {
            PhotosOptions {
                objectName: "photosOptions"
                Layout.fillWidth: true
                drive: PhotoDrive
            }
        }
    }
}
