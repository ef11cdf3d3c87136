import QtQuick
import Pebra.Notch
import Pebra.Notch.Blocks

// A menu of the panel as a popup window: buttons, dividers, section titles
// and submenus (the "Windows" submenu of snap layouts in groups, a picker's
// options); a button may carry a symbol (`icon`) before its title, a check
// mark (`checked`) and be disabled (`enabled` false). `entries` is the root
// view's menu or a home slot's;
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

    // Shown at p, moved up and left as far as needed to stay on the screen
    // that holds p.
    function openAt(p) {
        let area = null
        const screens = Qt.application.screens
        for (let i = 0; i < screens.length; ++i) {
            const s = screens[i]
            if (p.x >= s.virtualX && p.x < s.virtualX + s.width && p.y >= s.virtualY && p.y < s.virtualY + s.height)
                area = s
        }
        x = area ? Math.max(area.virtualX, Math.min(p.x, area.virtualX + area.width - width)) : p.x
        y = area ? Math.max(area.virtualY, Math.min(p.y, area.virtualY + area.height - height)) : p.y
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
                readonly property bool section: modelData.kind === "section"
                readonly property bool active: !divider && !section && modelData.enabled !== false
                objectName: "menuEntry"
                width: list.width
                height: divider ? 9 : section ? 22 : 24

                Rectangle {
                    visible: row.divider
                    anchors.verticalCenter: parent.verticalCenter
                    x: 6
                    width: parent.width - 12
                    height: 1
                    color: Qt.rgba(1, 1, 1, 0.12)
                }

                Rectangle {
                    visible: row.active && (area.containsMouse || (row.submenu && sub.visible && sub.owner === row))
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
                    color: Qt.rgba(1, 1, 1, row.active ? 1 : 0.35)
                }

                MenuCheck { visible: !!row.modelData.checked }

                Text {
                    visible: !row.divider
                    x: row.modelData.icon ? 30 : 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 30
                    text: row.modelData.title || ""
                    textFormat: Text.PlainText
                    // Titles in a right-to-left script line up with the others.
                    horizontalAlignment: Text.AlignLeft
                    font.pointSize: PanelBlocks.pt(row.section ? 11 : 13)
                    font.weight: row.section ? Font.DemiBold : Font.Normal
                    color: Qt.rgba(1, 1, 1, row.active ? 1 : row.section ? 0.5 : 0.35)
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
                    enabled: row.active
                    hoverEnabled: true
                    onClicked: {
                        if (row.submenu) {
                            sub.entries = row.modelData.entries
                            sub.owner = row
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

    // The check mark before a chosen entry's title.
    component MenuCheck: Symbol {
        x: 8
        width: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "checkmark"
        size: 11
        color: "white"
    }

    property NotchPopupWindow sub: NotchPopupWindow {
        id: sub
        property var entries: []
        property Item owner: null
        // A picker's options keep room for the check mark.
        readonly property bool checks: entries.some((e) => e.checked !== undefined)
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
                    objectName: "menuEntry"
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
                    MenuCheck { visible: !!subRow.modelData.checked }
                    Text {
                        visible: !subRow.divider
                        x: sub.checks ? 30 : 10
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
