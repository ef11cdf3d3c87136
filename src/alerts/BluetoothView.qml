import QtQuick
import QtQuick.Layouts
import Pebra.Alerts
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks

// The Bluetooth page: connected devices with their levels, paired devices,
// and devices found nearby; connects, disconnects, scans and forgets.
Item {
    id: page
    property BluetoothManager manager: null
    property var parts: ["connected", "paired"]
    property bool editing: false
    property string search: ""

    implicitWidth: columns.implicitWidth
    implicitHeight: columns.implicitHeight

    readonly property var devices: manager ? manager.devices : []
    readonly property var nearby: manager ? manager.nearby : []
    readonly property bool loading: manager ? manager.loading : false
    readonly property bool scanning: manager ? manager.scanning : false
    readonly property bool scanAround: manager ? manager.scanAround : false

    // Reads the language revision, so a binding that calls it follows a change
    // of language.
    function t(key) { return L10n.revision, BluetoothPage.text(key) }

    Component.onCompleted: if (visible) BluetoothPage.shown(manager)
    onVisibleChanged: visible ? BluetoothPage.shown(manager) : BluetoothPage.hidden(manager, editing)
    Component.onDestruction: BluetoothPage.hidden(manager, editing)

    // One device: icon, name with an optional detail line, trailing actions.
    component DeviceRow: PanelRow {
        id: row
        property var device
        property string detail: ""
        property bool low: false
        property Component actions
        x: -8
        width: parent ? parent.width + 8 : implicitWidth
        height: 38
        implicitWidth: rowLayout.implicitWidth + 16
        implicitHeight: 38
        RowLayout {
            id: rowLayout
            x: 8
            width: row.width - 16
            height: row.height
            spacing: 10
            Symbol {
                Layout.preferredWidth: 24
                name: row.device ? row.device.icon : ""
                size: 15
                color: Qt.rgba(1, 1, 1, row.device && row.device.connected ? 0.95 : 0.5)
            }
            ColumnLayout {
                spacing: 1
                Layout.fillWidth: true
                Layout.preferredWidth: Math.max(nameText.implicitWidth, detailText.visible ? detailText.implicitWidth : 0)
                Text {
                    id: nameText
                    Layout.fillWidth: true
                    text: row.device ? row.device.name : ""
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(12.5)
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, row.device && row.device.connected ? 1.0 : 0.8)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    id: detailText
                    visible: row.detail.length > 0
                    Layout.fillWidth: true
                    text: row.detail
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    color: row.low ? "orange" : Qt.rgba(1, 1, 1, 0.5)
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Item { Layout.minimumWidth: 6; Layout.fillWidth: true }
            Loader {
                sourceComponent: row.actions
                property var device: row.device
            }
        }
    }

    PanelColumns {
        id: columns
        anchors.fill: parent
        parts: page.parts
        spacing: 18
        divided: true
        column: Component {
            Item {
                id: col
                property string partId
                readonly property bool isConnected: partId === "connected"
                Layout.fillWidth: !isConnected
                Layout.preferredWidth: isConnected && BluetoothPage.connectedWidthFixed(page.parts) ? 290 : -1
                implicitWidth: loader.item ? loader.item.implicitWidth : 0
                implicitHeight: loader.item ? loader.item.implicitHeight : 0
                Loader {
                    id: loader
                    width: parent.width
                    height: parent.height
                    sourceComponent: col.isConnected ? connectedColumn : pairedColumn
                }
            }
        }
    }

    Component {
        id: connectedColumn
        ColumnLayout {
            id: cc
            objectName: "connectedColumn"
            spacing: 9
            readonly property var list: BluetoothPage.connectedOf(page.devices)
            PanelTitle {
                Layout.preferredHeight: 26
                Layout.fillWidth: true
                icon: "dot.radiowaves.left.and.right"
                text: page.t("bt.connected")
            }
            WidgetNote {
                objectName: "connectedNote"
                visible: cc.list.length === 0
                Layout.fillWidth: true
                text: page.loading ? page.t("bt.loading") : page.t("widget.bluetooth.none")
            }
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: {
                    let w = 0
                    for (let i = 0; i < connectedList.children.length; ++i)
                        w = Math.max(w, connectedList.children[i].implicitWidth - 8)
                    return w
                }
                implicitHeight: connectedList.implicitHeight
                contentHeight: connectedList.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: connectedList
                    width: parent.width
                    spacing: 2
                    Repeater {
                        model: cc.list
                        DeviceRow {
                            required property var modelData
                            device: modelData
                            detail: (L10n.revision, modelData.levelDetail)
                            low: modelData.low
                            actions: Component {
                                PanelChip {
                                    title: page.t("bt.disconnect")
                                    onClicked: page.manager.toggleAddress(device.address)
                                }
                            }
                        }
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: pairedColumn
        ColumnLayout {
            id: pc
            objectName: "pairedColumn"
            spacing: 9
            readonly property var paired: BluetoothPage.pairedOf(page.devices, page.search)
            readonly property var found: BluetoothPage.match(page.nearby, page.search)
            RowLayout {
                Layout.preferredHeight: 26
                Layout.fillWidth: true
                spacing: 8
                PanelTitle {
                    icon: "link"
                    text: page.t("bt.paired")
                    Layout.alignment: Qt.AlignVCenter
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    Layout.preferredWidth: 150
                    Layout.preferredHeight: 24
                    radius: 12
                    color: Qt.rgba(1, 1, 1, 0.08)
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 9
                        anchors.rightMargin: 9
                        spacing: 6
                        Symbol {
                            name: "magnifyingglass"
                            size: 11
                            color: Qt.rgba(1, 1, 1, 0.4)
                        }
                        Item {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            TextInput {
                                id: field
                                objectName: "searchField"
                                visible: !page.editing
                                anchors.fill: parent
                                verticalAlignment: TextInput.AlignVCenter
                                text: page.search
                                onTextEdited: page.search = text
                                color: "white"
                                font.pointSize: PanelBlocks.pt(12)
                                clip: true
                                selectByMouse: true
                            }
                            Text {
                                visible: page.editing || field.text.length === 0
                                anchors.fill: parent
                                verticalAlignment: Text.AlignVCenter
                                text: page.t("bt.search")
                                textFormat: Text.PlainText
                                color: Qt.rgba(1, 1, 1, 0.4)
                                font.pointSize: PanelBlocks.pt(12)
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
                PanelChip {
                    objectName: "scanChip"
                    title: page.t("bt.scan")
                    on: page.scanAround
                    onClicked: BluetoothPage.scanPressed(page.manager)
                }
                Item {
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    PanelSpinner {
                        id: spinner
                        objectName: "busy"
                        visible: page.loading || page.scanning
                        anchors.centerIn: parent
                    }
                    WidgetIcon {
                        objectName: "refreshButton"
                        visible: !(page.loading || page.scanning)
                        symbol: "arrow.clockwise"
                        size: 12
                        box: 26
                        help: page.t("bt.refresh")
                        onClicked: page.manager.refreshNow()
                    }
                }
            }
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitHeight: pairedList.implicitHeight
                contentHeight: pairedList.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: pairedList
                    width: parent.width
                    spacing: 2
                    Repeater {
                        model: pc.paired
                        DeviceRow {
                            required property var modelData
                            device: modelData
                            actions: Component {
                                Row {
                                    spacing: 4
                                    PanelChip {
                                        anchors.verticalCenter: parent.verticalCenter
                                        title: page.t("bt.connect")
                                        onClicked: page.manager.toggleAddress(device.address)
                                    }
                                    WidgetIcon {
                                        anchors.verticalCenter: parent.verticalCenter
                                        symbol: "xmark"
                                        size: 10
                                        box: 24
                                        help: page.t("bt.forget")
                                        onClicked: page.manager.forgetAddress(device.address)
                                    }
                                }
                            }
                        }
                    }
                    WidgetNote {
                        objectName: "pairedNote"
                        visible: pc.paired.length === 0 && !page.loading
                        width: parent.width
                        text: page.t("bt.noneFound")
                    }
                    Item {
                        visible: pc.found.length > 0
                        width: parent.width
                        height: visible ? 10 + 26 + 4 : 0
                        PanelTitle {
                            objectName: "nearbyTitle"
                            y: 10
                            height: 26
                            icon: "wave.3.right"
                            text: page.t("bt.nearby")
                        }
                    }
                    Repeater {
                        model: pc.found
                        DeviceRow {
                            required property var modelData
                            device: modelData
                            actions: Component {
                                PanelChip {
                                    title: page.t("bt.connect")
                                    onClicked: page.manager.toggleAddress(device.address)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
