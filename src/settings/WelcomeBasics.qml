import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// The second page: six everyday settings, each taking effect at once, under
// the closed-notch preview.
ColumnLayout {
    id: page

    required property WelcomeView view

    spacing: 0

    WelcomeHeading {
        title: (L10n.revision, L10n.text("welcome.basics"))
        subtitle: (L10n.revision, L10n.text("welcome.basics.text"))
    }
    SidesPreview {
        Layout.bottomMargin: visible ? 12 : 0
        sources: page.view.preview
    }
    WelcomeCard {
        WelcomeLine {
            icon: "rectangle.split.3x1"
            title: (L10n.revision, L10n.text("settings.sides"))
            why: (L10n.revision, L10n.text("welcome.sides.why"))
            Row {
                spacing: 6
                MenuPicker {
                    objectName: "sideLeft"
                    width: 112
                    options: (L10n.revision, page.view.sideOptions())
                    value: AppSettings.sideLeft
                    onPicked: (v) => AppSettings.sideLeft = v
                }
                MenuPicker {
                    objectName: "sideRight"
                    width: 112
                    options: (L10n.revision, page.view.sideOptions())
                    value: AppSettings.sideRight
                    onPicked: (v) => AppSettings.sideRight = v
                }
            }
        }
        WelcomeSplit {}
        WelcomeLine {
            icon: "square.grid.2x2"
            title: (L10n.revision, L10n.text("settings.startPanel"))
            MenuPicker {
                objectName: "startPanel"
                implicitWidth: 150
                options: (L10n.revision, page.view.startPageOptions())
                value: AppSettings.startPanel
                onPicked: (v) => AppSettings.startPanel = v
            }
        }
        WelcomeSplit {}
        WelcomeLine {
            icon: "figure.walk"
            title: (L10n.revision, L10n.text("remind.stand"))
            MenuPicker {
                objectName: "remindStand"
                implicitWidth: 170
                options: (L10n.revision, page.view.reminderOptions())
                value: AppSettings.remindStand
                onPicked: (v) => AppSettings.remindStand = v
            }
        }
        WelcomeSplit {}
        WelcomeLine {
            icon: "drop"
            title: (L10n.revision, L10n.text("remind.water"))
            MenuPicker {
                objectName: "remindWater"
                implicitWidth: 170
                options: (L10n.revision, page.view.reminderOptions())
                value: AppSettings.remindWater
                onPicked: (v) => AppSettings.remindWater = v
            }
        }
        WelcomeSplit {}
        WelcomeLine {
            icon: "menubar.rectangle"
            title: (L10n.revision, L10n.text("welcome.menuBar"))
            why: (L10n.revision, L10n.text("welcome.menuBar.why"))
            TintedSwitchStyle {
                objectName: "menuBar"
                Layout.fillWidth: false
                checked: page.view.menuBarOn
                onToggled: (on) => page.view.setMenuBar(on)
            }
        }
        WelcomeSplit {}
        WelcomeLine {
            icon: "power"
            title: (L10n.revision, L10n.text("settings.launchAtLogin"))
            TintedSwitchStyle {
                objectName: "login"
                Layout.fillWidth: false
                checked: page.view.login
                onToggled: (on) => page.view.setLogin(on)
            }
        }
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: 10
        text: (L10n.revision, L10n.text("welcome.basics.more"))
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pointSize: PanelBlocks.pt(11.5)
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.6)
    }
    Item { Layout.fillHeight: true }
}
