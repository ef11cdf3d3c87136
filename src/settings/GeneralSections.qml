import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings

// The General tab: the language; how the notch opens; what the closed
// notch shows beside the camera housing, with a live preview; open at
// login, the onboarding again, and hiding from screen capture.
FormPage {
    id: page

    required property SettingsView view
    readonly property GeneralOptions general: view.general

    FormSection {
        header: (L10n.revision, L10n.text("settings.language"))
        PopUpPicker {
            objectName: "language"
            label: (L10n.revision, L10n.text("settings.language"))
            options: (L10n.revision, page.general.languageOptions())
            value: AppSettings.languageOverride
            onPicked: (v) => AppSettings.languageOverride = v
        }
    }

    FormSection {
        header: (L10n.revision, L10n.text("settings.notch"))
        PopUpPicker {
            objectName: "startPanel"
            label: (L10n.revision, L10n.text("settings.startPanel"))
            options: (L10n.revision, page.general.startPageOptions())
            value: AppSettings.startPanel
            onPicked: (v) => AppSettings.startPanel = v
        }
        TintedSwitchStyle {
            objectName: "notchFollows"
            text: (L10n.revision, L10n.text("settings.follow"))
            help: (L10n.revision, L10n.text("settings.follow.help"))
            checked: AppSettings.notchFollows
            onToggled: (on) => AppSettings.notchFollows = on
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: (L10n.revision, L10n.text("settings.hoverDelay"))
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "hoverDelayValue"
                    text: page.general.delayText(AppSettings.openHoverDelay)
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.family: "monospace"
                    color: page.secondary
                }
            }
            FormSlider {
                objectName: "hoverDelay"
                Accessible.name: (L10n.revision, L10n.text("settings.delay"))
                minimum: 0
                maximum: 1
                step: 0.05
                minimumLabel: "0s"
                maximumLabel: "1s"
                value: AppSettings.openHoverDelay
                onMoved: (v) => AppSettings.openHoverDelay = v
            }
            Text {
                Layout.fillWidth: true
                text: (L10n.revision, L10n.text("settings.hoverDelay.help"))
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: page.secondary
            }
        }
    }

    FormSection {
        header: (L10n.revision, L10n.text("settings.sides"))
        footer: (L10n.revision, L10n.text("settings.sides.help"))
        SidesPreview {
            sources: page.view.preview
        }
        PopUpPicker {
            objectName: "sideLeft"
            label: (L10n.revision, L10n.text("settings.sides.left"))
            options: (L10n.revision, page.general.sideOptions())
            value: AppSettings.sideLeft
            onPicked: (v) => AppSettings.sideLeft = v
        }
        PopUpPicker {
            objectName: "sideRight"
            label: (L10n.revision, L10n.text("settings.sides.right"))
            options: (L10n.revision, page.general.sideOptions())
            value: AppSettings.sideRight
            onPicked: (v) => AppSettings.sideRight = v
        }
    }

    FormSection {
        header: (L10n.revision, L10n.text("settings.general"))
        TintedSwitchStyle {
            objectName: "launchAtLogin"
            text: (L10n.revision, L10n.text("settings.launchAtLogin"))
            checked: page.general.launchAtLogin
            onToggled: (on) => page.general.setLaunchAtLogin(on)
        }
        FormRow {
            label: (L10n.revision, L10n.text("welcome.again"))
            Button {
                objectName: "reviewPermissions"
                text: (L10n.revision, L10n.text("welcome.again.button"))
                onClicked: page.general.review(2)
            }
        }
        FormRow {
            label: (L10n.revision, L10n.text("welcome.guide"))
            Button {
                objectName: "reviewHello"
                text: (L10n.revision, L10n.text("welcome.again.button"))
                onClicked: page.general.review(0)
            }
        }
        // X11 lets any client read any window: the switch cannot keep its
        // promise there, so it is shown disabled with a note; the stored
        // value stays.
        TintedSwitchStyle {
            objectName: "hideFromCapture"
            enabled: page.general.captureAvailable
            opacity: enabled ? 1 : 0.45
            text: (L10n.revision, L10n.text("settings.hideCapture"))
            help: (L10n.revision, L10n.text("settings.hideCapture.help"))
            checked: AppSettings.hideFromCapture
            onToggled: (on) => AppSettings.hideFromCapture = on
        }
        Text {
            objectName: "captureUnavailable"
            Layout.fillWidth: true
            visible: !page.general.captureAvailable
            text: (L10n.revision, L10n.text("settings.unavailable"))
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: page.secondary
        }
        Text {
            objectName: "loginError"
            Layout.fillWidth: true
            visible: page.general.loginError !== ""
            text: page.general.loginError
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: "#FF3B30"
        }
    }
}
