import QtQuick
import Pebra.Notch
import Pebra.Notch.Blocks

// The open panel's context menu as a popup window: buttons, dividers and
// the "Windows" submenu of snap layouts in groups; a button may carry a
// symbol (`icon`) before its title. `entries` is the root view's menu;
// `triggered(id)` runs when a button is chosen, `closed()` once the menu and
// its submenu have both gone, whichever went first.
NotchPopupWindow {
    id: menu
    property var entries: []
    property bool isSubmenu: false
    signal triggered(string id)
    signal closed()

    property bool shownOnce: false
    property bool closedOnce: false
    function checkClosed() {
        if (visible)
            shownOnce = true
        else if (shownOnce && !closedOnce && !(sub && sub.visible)) {
            closedOnce = true
            closed()
        }
    }
    onVisibleChanged: checkClosed()
    Connections {
        target: menu.sub
        function onVisibleChanged() { menu.checkClosed() }
    }

    width: 230
    height: list.implicitHeight + 12
    takesKeyboard: !isSubmenu

    function openAt(p) {
        x = p.x
        y = p.y
        show()
    }

    function closeAll() {
        if (sub.visible)
            sub.close()
        close()
    }

    onDismissed: if (sub.visible) sub.close()

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(0.12, 0.12, 0.12, 0.98)
        border.color: Qt.rgba(1, 1, 1, 0.12)
    }

    Column {
        id: list
        x: 6
        y: 6
        width: menu.width - 12

        Repeater {
            model: menu.entries
            delegate: Item {
                id: row
                required property var modelData
                readonly property bool divider: modelData.kind === "divider"
                readonly property bool submenu: modelData.kind === "submenu"
                width: list.width
                height: divider ? 9 : 24

                Rectangle {
                    visible: row.divider
                    anchors.verticalCenter: parent.verticalCenter
                    x: 6
                    width: parent.width - 12
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.12)
                }

                Rectangle {
                    visible: !row.divider && (area.containsMouse || (row.submenu && sub.visible))
                    anchors.fill: parent
                    radius: 5
                    color: Qt.rgba(1, 1, 1, 0.14)
                }

                Symbol {
                    visible: !row.divider && !!row.modelData.icon
                    x: 8
                    width: 16
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.modelData.icon || ""
                    size: 12
                    color: "white"
                }

                Text {
                    visible: !row.divider
                    x: row.modelData.icon ? 30 : 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 30
                    text: row.modelData.title || ""
                    textFormat: Text.PlainText
                    // Titles in a right-to-left script line up with the others.
                    horizontalAlignment: Text.AlignLeft
                    font.pointSize: PanelBlocks.pt(13)
                    color: "white"
                    elide: Text.ElideRight
                }

                Symbol {
                    visible: row.submenu
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.right"
                    size: 10
                    color: Qt.rgba(1, 1, 1, 0.6)
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    enabled: !row.divider
                    hoverEnabled: true
                    onClicked: {
                        if (row.submenu) {
                            sub.entries = row.modelData.entries
                            const p = row.mapToGlobal(row.width, 0)
                            sub.openAt(Qt.point(p.x + 4, p.y - 6))
                        } else {
                            menu.closeAll()
                            menu.triggered(row.modelData.id)
                        }
                    }
                    onContainsMouseChanged: {
                        if (containsMouse && !row.submenu && sub.visible)
                            sub.close()
                    }
                }
            }
        }
    }

    property NotchPopupWindow sub: NotchPopupWindow {
        id: sub
        property var entries: []
        width: 200
        height: subList.implicitHeight + 12
        function openAt(p) { x = p.x; y = p.y; show() }

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(0.12, 0.12, 0.12, 0.98)
            border.color: Qt.rgba(1, 1, 1, 0.12)
        }
        Column {
            id: subList
            x: 6
            y: 6
            width: sub.width - 12
            Repeater {
                model: sub.entries
                delegate: Item {
                    id: subRow
                    required property var modelData
                    readonly property bool divider: modelData.kind === "divider"
                    width: subList.width
                    height: divider ? 9 : 24
                    Rectangle {
                        visible: subRow.divider
                        anchors.verticalCenter: parent.verticalCenter
                        x: 6
                        width: parent.width - 12
                        height: 1
                        color: Qt.rgba(1, 1, 1, 0.12)
                    }
                    Rectangle {
                        visible: !subRow.divider && subArea.containsMouse
                        anchors.fill: parent
                        radius: 5
                        color: Qt.rgba(1, 1, 1, 0.14)
                    }
                    Text {
                        visible: !subRow.divider
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: subRow.modelData.title || ""
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(13)
                        color: "white"
                    }
                    MouseArea {
                        id: subArea
                        anchors.fill: parent
                        enabled: !subRow.divider
                        hoverEnabled: true
                        onClicked: {
                            menu.closeAll()
                            menu.triggered(subRow.modelData.id)
                        }
                    }
                }
            }
        }
    }
}
