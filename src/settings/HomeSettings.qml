import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Media
import Pebra.Notch.Blocks
import Pebra.Settings

// The home widgets' options, one section each: the media widget's style
// (only with the managers), the launcher's applications, the Shortcuts,
// the working hours, the world clocks, the water goal and the weather
// place. Each control writes its setting at once; the place goes through
// the weather service. The city typed and the installed applications live
// as long as the page.
ColumnLayout {
    id: page

    property bool hasSources: false
    property var sources
    readonly property HomeSettingsModel model: homeModel
    readonly property var weather: homeModel.weather

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    spacing: 18

    HomeSettingsModel { id: homeModel }

    FormSection {
        objectName: "mediaWidgetSection"
        visible: page.hasSources
        header: (L10n.revision, L10n.text("widget.media"))
        MediaStylePicker {
            objectName: "mediaWidgetStyle"
            selection: AppSettings.mediaWidgetStyle
            nowPlaying: page.sources ? page.sources.nowPlaying : null
            settings: AppSettings
            labelColor: palette.windowText
            onSelected: (style) => AppSettings.mediaWidgetStyle = style
        }
    }

    FormSection {
        id: launcher
        objectName: "launcherSection"
        header: (L10n.revision, L10n.text("widget.launcher"))
        Component.onCompleted: if (visible) homeModel.loadInstalled()
        onVisibleChanged: if (visible) homeModel.loadInstalled()

        ReorderList {
            objectName: "launcherList"
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            visible: homeModel.launcherRows.length > 0
            items: AppSettings.launcherApps
            rowHeight: 38
            onMoved: (paths) => AppSettings.launcherApps = paths
            row: Component {
                RowLayout {
                    id: appRow
                    property int index: -1
                    readonly property var app: index >= 0 && index < homeModel.launcherRows.length
                                               ? homeModel.launcherRows[index] : null
                    objectName: "launcherRow"
                    visible: app !== null
                    spacing: 8
                    Image {
                        Layout.preferredWidth: 22
                        Layout.preferredHeight: 22
                        sourceSize: Qt.size(44, 44)
                        source: appRow.app ? appRow.app.icon : ""
                        fillMode: Image.PreserveAspectFit
                        smooth: true
                    }
                    Text {
                        objectName: "launcherName"
                        Layout.fillWidth: true
                        text: appRow.app ? appRow.app.name : ""
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.windowText
                        elide: Text.ElideRight
                    }
                    Button {
                        objectName: "removeApp"
                        flat: true
                        implicitWidth: 28
                        implicitHeight: 26
                        Accessible.name: appRow.app ? appRow.app.name : ""
                        contentItem: Symbol { name: "trash"; size: 13; color: palette.buttonText }
                        onClicked: homeModel.removeApp(appRow.app.path)
                    }
                }
            }
        }

        Button {
            id: add
            objectName: "addApp"
            visible: homeModel.showsAdd
            flat: true
            text: (L10n.revision, homeModel.addLabel)
            contentItem: Row {
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "plus"
                    size: 12
                    color: palette.buttonText
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: add.text
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.buttonText
                }
            }
            onClicked: addMenu.popup()

            Menu {
                id: addMenu
                objectName: "addAppMenu"
            }
            Instantiator {
                model: homeModel.addable
                delegate: MenuItem {
                    required property var modelData
                    text: modelData.name
                    onTriggered: homeModel.addApp(modelData.path)
                }
                onObjectAdded: (index, object) => addMenu.insertItem(index, object)
                onObjectRemoved: (index, object) => addMenu.removeItem(object)
            }
        }
    }

    ShortcutsOptions {
        objectName: "shortcutsOptions"
    }

    FormSection {
        objectName: "daySection"
        header: (L10n.revision, L10n.text("widget.day"))
        PopUpPicker {
            objectName: "dayStart"
            label: (L10n.revision, L10n.text("settings.home.dayStart"))
            pickerWidth: 110
            options: homeModel.startOptions()
            value: AppSettings.dayStart
            onPicked: (v) => homeModel.chooseStart(v)
        }
        PopUpPicker {
            objectName: "dayEnd"
            label: (L10n.revision, L10n.text("settings.home.dayEnd"))
            pickerWidth: 110
            options: homeModel.endOptions(AppSettings.dayStart)
            value: AppSettings.dayEnd
            onPicked: (v) => AppSettings.dayEnd = v
        }
    }

    FormSection {
        objectName: "clocksSection"
        header: (L10n.revision, L10n.text("widget.clocks"))
        Repeater {
            model: 3
            delegate: PopUpPicker {
                required property int index
                objectName: "clock" + index
                Layout.fillWidth: true
                label: (L10n.revision, homeModel.clockLabel(index))
                pickerWidth: 180
                options: (L10n.revision, homeModel.clockOptions(AppSettings.clocks, index))
                value: homeModel.clockAt(AppSettings.clocks, index)
                onPicked: (v) => homeModel.chooseClock(index, v)
            }
        }
    }

    FormSection {
        objectName: "waterSection"
        header: (L10n.revision, L10n.text("widget.water"))
        PopUpPicker {
            objectName: "waterGoal"
            label: (L10n.revision, L10n.text("settings.home.water"))
            pickerWidth: 110
            options: homeModel.waterOptions()
            value: AppSettings.waterGoal
            onPicked: (v) => AppSettings.waterGoal = v
        }
    }

    FormSection {
        objectName: "weatherSection"
        header: (L10n.revision, L10n.text("widget.weather"))
        footer: (L10n.revision, L10n.text("weather.privacy"))

        RowLayout {
            objectName: "weatherPlace"
            Layout.fillWidth: true
            visible: page.weather.place !== undefined && page.weather.place !== null
            ColumnLayout {
                spacing: 1
                Text {
                    objectName: "placeName"
                    text: page.weather.place ? page.weather.place.name : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                }
                Text {
                    text: page.weather.place ? page.weather.place.region : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: page.secondary
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "removePlace"
                text: (L10n.revision, L10n.text("weather.remove"))
                onClicked: homeModel.removePlace()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: (L10n.revision, L10n.text("weather.city"))
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.windowText
            }
            TextField {
                objectName: "cityField"
                Layout.fillWidth: true
                font.pixelSize: 13
                placeholderText: (L10n.revision, L10n.text("weather.city.prompt"))
                Accessible.name: (L10n.revision, L10n.text("weather.city"))
                text: homeModel.city
                onTextEdited: homeModel.city = text
                onAccepted: homeModel.search()
            }
            Button {
                objectName: "searchCity"
                text: (L10n.revision, L10n.text("weather.search"))
                enabled: homeModel.canSearch
                onClicked: homeModel.search()
            }
        }

        Text {
            objectName: "notFound"
            visible: page.weather.searchedNothing
            text: (L10n.revision, L10n.text("weather.notFound"))
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: page.secondary
        }

        Repeater {
            model: page.weather.results
            delegate: ItemDelegate {
                id: result
                required property var modelData
                objectName: "place." + modelData.id
                Layout.fillWidth: true
                implicitHeight: 28
                padding: 4
                onClicked: homeModel.choose(modelData)
                contentItem: RowLayout {
                    spacing: 6
                    Text {
                        text: result.modelData.name
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: palette.windowText
                    }
                    Text {
                        text: result.modelData.region
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: page.secondary
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }
}
