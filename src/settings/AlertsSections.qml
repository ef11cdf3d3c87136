import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings

// The Alerts tab: the four kinds of notch alerts, then the three wellness
// reminders with the working hours in the footer.
FormPage {
    id: page

    required property SettingsView view

    FormSection {
        header: (L10n.revision, L10n.text("settings.alerts"))
        TintedSwitchStyle {
            objectName: "alertPower"
            text: (L10n.revision, L10n.text("settings.alerts.power"))
            checked: AppSettings.alertPower
            onToggled: (on) => AppSettings.alertPower = on
        }
        TintedSwitchStyle {
            objectName: "alertBluetooth"
            text: (L10n.revision, L10n.text("settings.alerts.bluetooth"))
            checked: AppSettings.alertBluetooth
            onToggled: (on) => AppSettings.alertBluetooth = on
        }
        TintedSwitchStyle {
            objectName: "alertMeeting"
            text: (L10n.revision, L10n.text("settings.alerts.meeting"))
            checked: AppSettings.alertMeeting
            onToggled: (on) => AppSettings.alertMeeting = on
        }
        TintedSwitchStyle {
            objectName: "alertSystem"
            text: (L10n.revision, L10n.text("settings.alerts.system"))
            checked: AppSettings.alertSystem
            onToggled: (on) => AppSettings.alertSystem = on
        }
    }

    FormSection {
        header: (L10n.revision, L10n.text("remind.title"))
        footer: (L10n.revision, page.view.remindFooter(AppSettings.dayStart, AppSettings.dayEnd))
        PopUpPicker {
            objectName: "remindStand"
            label: (L10n.revision, L10n.text("remind.stand"))
            options: (L10n.revision, page.view.standOptions())
            value: AppSettings.remindStand
            onPicked: (v) => AppSettings.remindStand = v
        }
        PopUpPicker {
            objectName: "remindWater"
            label: (L10n.revision, L10n.text("remind.water"))
            options: (L10n.revision, page.view.waterOptions())
            value: AppSettings.remindWater
            onPicked: (v) => AppSettings.remindWater = v
        }
        PopUpPicker {
            objectName: "remindSleep"
            label: (L10n.revision, L10n.text("remind.sleep"))
            options: (L10n.revision, page.view.bedtimeOptions())
            value: AppSettings.remindSleep
            onPicked: (v) => AppSettings.remindSleep = v
        }
    }
}
