import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings
import Pebra.Snapping

// The window's content: the sidebar of the seven tabs (184 wide, rows 30
// high), a divider, and the form of the selected tab, built anew for each
// tab so that the previous page's state and scroll position go.
Row {
    id: frame

    required property SettingsView view
    readonly property string tab: view.nav.tab
    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    Column {
        id: sidebar
        objectName: "sidebar"
        width: 184
        height: frame.height
        padding: 10
        spacing: 2

        Repeater {
            model: frame.view.tabs
            delegate: Rectangle {
                id: tabRow
                required property var modelData
                readonly property bool selected: frame.tab === modelData.id
                objectName: "tab." + modelData.id
                width: sidebar.width - 20
                height: 30
                radius: 7
                color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b,
                               selected ? 0.1 : 0)

                Row {
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 9
                    Symbol {
                        width: 20
                        name: tabRow.modelData.icon
                        size: 13
                        color: palette.windowText
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: tabRow.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: tabRow.selected ? Font.DemiBold : Font.Normal
                        color: palette.windowText
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: frame.view.select(tabRow.modelData.id)
                }
            }
        }
    }

    Rectangle {
        width: 1
        height: frame.height
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.12)
    }

    Loader {
        id: form
        objectName: "form"
        width: frame.width - sidebar.width - 1
        height: frame.height
        // A new page for every tab.
        sourceComponent: {
            switch (frame.tab) {
            case "home": return layoutPage
            case "buttons": return buttonsPage
            case "general": return generalPage
            case "menuBar": return menuBarPage
            case "windows": return windowsPage
            case "alerts": return alertsPage
            case "about": return aboutPage
            default: return emptyPage
            }
        }
    }

    Component {
        id: layoutPage
        LayoutSettings { view: frame.view }
    }
    Component {
        id: buttonsPage
        ButtonsSections { view: frame.view }
    }
    Component {
        id: generalPage
        GeneralSections { view: frame.view }
    }
    Component {
        id: menuBarPage
        MenuBarOptions { stats: frame.view.stats }
    }
    Component {
        id: windowsPage
        WindowOptions {}
    }
    Component {
        id: alertsPage
        AlertsSections { view: frame.view }
    }
    Component {
        id: aboutPage
        AboutOptions {}
    }
    Component {
        id: emptyPage
        FormPage {}
    }
}
