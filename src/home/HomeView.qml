import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch
import Pebra.Notch.Blocks
import Pebra.Settings

// The "home" page: the slots of `homeWidgets`, four to a row in `homeRows`
// rows 94 high, hairlines between rows and between cells (the spacings on
// both sides of each), each slot under its header; an empty slot shows a
// plus that pulls down the slot's menu, and a secondary click on any slot
// opens the same menu.
Item {
    id: home
    property AppSettings settings: AppSettings
    property var sources: null
    property NotchController controller: null
    property real gap: 9

    readonly property int rows: settings ? settings.homeRows : 2
    readonly property var kinds: settings ? settings.homeWidgets : []
    readonly property real cellWidth: Math.max(0, (width - 87) / 4)
    readonly property color hairline: Qt.rgba(1, 1, 1, 0.08)

    function openPage(page) { HomeViewModel.open(home.controller, page) }

    function openMenu(slot, at) {
        const menu = menuComponent.createObject(home, { entries: HomeViewModel.choices(home.settings, slot) })
        menu.triggered.connect((id) => HomeViewModel.choose(home.settings, slot, id))
        menu.closed.connect(() => menu.destroy())
        menu.openAt(at)
    }

    Component {
        id: menuComponent
        NotchRootViewMenu { objectName: "slotMenu" }
    }

    Column {
        id: board
        objectName: "homeBoard"
        width: home.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: home.gap

        Repeater {
            model: home.rows
            delegate: Column {
                id: rowEntry
                required property int index
                width: board.width
                spacing: home.gap

                Rectangle {
                    objectName: "hairlineH"
                    visible: rowEntry.index >= 1
                    width: parent.width
                    height: 1
                    color: home.hairline
                }
                Row {
                    height: 94
                    spacing: 14
                    Repeater {
                        model: 4
                        delegate: Row {
                            id: column
                            required property int index
                            height: 94
                            spacing: 14
                            Rectangle {
                                objectName: "hairlineV"
                                visible: column.index >= 1
                                width: 1
                                height: 94
                                color: home.hairline
                            }
                            // One slot: the plus of an empty slot, else the
                            // header over the widget. Its content is made anew
                            // when the slot's identity (index and kind)
                            // changes, so the old widget's own state goes.
                            Item {
                                id: cell
                                readonly property int slot: rowEntry.index * 4 + column.index
                                readonly property string kind: slot < home.kinds.length ? home.kinds[slot] : "none"
                                readonly property string identity: slot + "-" + kind
                                objectName: "slot" + slot
                                width: home.cellWidth
                                height: 94

                                Repeater {
                                    model: [cell.identity]
                                    delegate: Item {
                                        width: cell.width
                                        height: cell.height

                                        MouseArea {
                                            objectName: "slotPlus"
                                            visible: cell.kind === "none"
                                            anchors.fill: parent
                                            onClicked: home.openMenu(cell.slot, cell.mapToGlobal(0, cell.height))
                                            Symbol {
                                                anchors.centerIn: parent
                                                name: "plus"
                                                size: 14
                                                weight: Font.Medium
                                                color: Qt.rgba(1, 1, 1, 0.35)
                                            }
                                        }

                                        Column {
                                            visible: cell.kind !== "none"
                                            width: parent.width
                                            spacing: 8

                                            // The header: the kind's icon and
                                            // title, brightened under the
                                            // pointer when a click on it opens
                                            // the kind's page.
                                            Item {
                                                id: title
                                                readonly property var header: (L10n.revision, HomeViewModel.header(cell.kind))
                                                readonly property bool lit: titleArea.containsMouse && header.page !== ""
                                                objectName: "widgetTitle"
                                                width: parent.width
                                                height: 14
                                                PanelTitle {
                                                    anchors.fill: parent
                                                    icon: title.header.icon
                                                    text: title.header.title
                                                    brightness: title.lit ? 0.5 : 0
                                                }
                                                MouseArea {
                                                    id: titleArea
                                                    anchors.fill: parent
                                                    hoverEnabled: true
                                                    onClicked: if (title.header.page !== "") home.openPage(title.header.page)
                                                }
                                            }

                                            Loader {
                                                width: parent.width
                                                height: Math.max(0, cell.height - 14 - 8)
                                                active: cell.kind !== "none"
                                                sourceComponent: WidgetBody {
                                                    objectName: "widgetBody"
                                                    kind: cell.kind
                                                    settings: home.settings
                                                    sources: home.sources
                                                    open: function(page) { home.openPage(page) }
                                                    launched: function() { HomeViewModel.launched(home.controller) }
                                                    lockKeyboard: function() { HomeViewModel.lockKeyboard(home.controller) }
                                                }
                                            }
                                        }
                                    }
                                }

                                MouseArea {
                                    anchors.fill: parent
                                    acceptedButtons: Qt.RightButton
                                    onClicked: (mouse) => home.openMenu(cell.slot, cell.mapToGlobal(mouse.x, mouse.y))
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
