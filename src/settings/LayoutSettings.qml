import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// The Layout tab: one section with the layout editor (only with the
// managers), the rows picker while home is edited and "Restore defaults"
// for home and the pages with parts; below it the edited page's options,
// the home settings for home, the page's own options for any other page.
FormPage {
    id: page

    required property SettingsView view
    readonly property LayoutSettingsModel model: layoutModel

    LayoutSettingsModel {
        id: layoutModel
        settings: AppSettings
        nav: page.view.nav
    }

    // The restore: the old layout, grabbed just before, fades out over the
    // new one with the restore spring.
    function restore() {
        const editor = editorLoader.item
        const edited = layoutModel.panel
        if (!editor || !editor.grabToImage(function(result) {
            before.width = editor.width
            before.height = editor.height
            before.source = result.url
            layoutModel.restorePage(edited)
            fade.restart()
        }))
            layoutModel.restorePage(edited)
    }

    FormSection {
        objectName: "layoutSection"
        headerRow: Component {
            RowLayout {
                spacing: 8
                Text {
                    text: (L10n.revision, L10n.text("settings.home.slots"))
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: palette.windowText
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "restoreDefaults"
                    visible: layoutModel.restorable
                    flat: true
                    padding: 2
                    font.pixelSize: 11
                    text: (L10n.revision, L10n.text("settings.restoreDefault"))
                    onClicked: page.restore()
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: editorLoader.item ? editorLoader.item.implicitHeight : 0
            visible: page.view.hasSources

            Loader {
                id: editorLoader
                width: parent.width
                active: page.view.hasSources
                sourceComponent: LayoutEditorView {
                    objectName: "layoutEditor"
                    settings: AppSettings
                    nav: page.view.nav
                    sources: page.view.sources
                }
            }
            Image {
                id: before
                objectName: "restoreFade"
                visible: fade.running
                SpringAnimation {
                    id: fade
                    readonly property var params: Springs.params(0.22, 1.0)
                    target: before
                    property: "opacity"
                    from: 1
                    to: 0
                    spring: params.spring
                    damping: params.damping
                    mass: params.mass
                    epsilon: 0.005
                }
            }
        }

        SegmentedPicker {
            objectName: "homeRows"
            visible: layoutModel.isHome
            label: (L10n.revision, L10n.text("settings.home.rows"))
            options: layoutModel.rowOptions
            value: AppSettings.homeRows
            onPicked: (v) => AppSettings.homeRows = v
        }
    }

    // A new home settings page each time home becomes the edited page.
    Loader {
        objectName: "homeSettingsLoader"
        Layout.fillWidth: true
        Layout.preferredHeight: item ? item.implicitHeight : 0
        active: layoutModel.isHome
        visible: active
        sourceComponent: HomeSettings {
            objectName: "homeSettings"
            hasSources: page.view.hasSources
            sources: page.view.sources
        }
    }

    Loader {
        objectName: "panelOptionsLoader"
        Layout.fillWidth: true
        Layout.preferredHeight: item ? item.implicitHeight : 0
        active: !layoutModel.isHome && page.view.hasSources
        visible: active
        sourceComponent: PanelOptions {
            objectName: "panelOptions"
            panel: layoutModel.panel
            settings: AppSettings
            sources: page.view.sources
            viewport: page.contentItem
        }
    }
}
