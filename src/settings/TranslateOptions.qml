import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings
import Pebra.Translate

// The translation's options: the two languages, written to the translation
// model (which stores them), and translating while typing.
FormSection {
    id: section

    property TranslateModel model: null

    header: (L10n.revision, L10n.text("panel.translate"))

    PopUpPicker {
        objectName: "translateFrom"
        label: (L10n.revision, L10n.text("settings.translate.from"))
        options: PanelOptionsModel.sourceOptions()
        value: section.model ? PanelOptionsModel.languageIndex(section.model.sourceLang) : -2
        onPicked: (v) => PanelOptionsModel.pickSource(section.model, v)
    }
    PopUpPicker {
        objectName: "translateTo"
        label: (L10n.revision, L10n.text("settings.translate.to"))
        options: PanelOptionsModel.targetOptions()
        value: section.model ? PanelOptionsModel.languageIndex(section.model.targetLang) : -2
        onPicked: (v) => PanelOptionsModel.pickTarget(section.model, v)
    }
    TintedSwitchStyle {
        objectName: "translateAuto"
        text: (L10n.revision, L10n.text("settings.translate.auto"))
        checked: AppSettings.translateAuto
        onToggled: (on) => AppSettings.translateAuto = on
    }
}
