import QtQuick
import Pebra.Alerts
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks

// The Bluetooth widget: nothing connected, the paired audio devices to
// connect (or a note); one connected device with its level, bar and
// Disconnect; two or more, a row each for the first three. The list is
// asked for afresh each time the widget comes on screen.
Column {
    id: widget
    property BluetoothManager bluetooth: null
    readonly property bool editing: widget.LayoutMeasure.editing
    readonly property BluetoothWidgetModel devicesModel: btModel
    readonly property var single: btModel.single

    spacing: 3

    BluetoothWidgetModel {
        id: btModel
        bluetooth: widget.bluetooth
    }

    function showing() {
        if (visible && !editing)
            btModel.shown()
    }
    Component.onCompleted: showing()
    onVisibleChanged: showing()

    // One device: icon, name, and at the right its level, or the button
    // (always for a device to connect, under the pointer for a connected one).
    component BluetoothWidgetRow: Item {
        id: row
        property var device: ({})
        property string title
        signal action(string address)
        readonly property bool hovering: hover.hovered
        readonly property bool showsButton: hovering || !device.connected
        objectName: "btRow"
        height: 21

        HoverHandler { id: hover }

        Symbol {
            width: 18
            height: row.height
            name: row.device.icon || ""
            size: 12
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Text {
            objectName: "btRowName"
            x: 18 + 7
            width: Math.max(0, trailing.x - 2 - 7 - x)
            height: row.height
            verticalAlignment: Text.AlignVCenter
            text: row.device.name || ""
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.9)
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
        Item {
            id: trailing
            x: row.width - width
            width: row.showsButton ? button.width : level.implicitWidth
            height: row.height
            Text {
                id: level
                objectName: "btRowLevel"
                visible: !row.showsButton && text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: row.device.levelText || ""
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(11)
                font.weight: Font.DemiBold
                color: row.device.low ? Meter.warning : Qt.rgba(1, 1, 1, 0.7)
            }
            PressScaleButton {
                id: button
                objectName: "btRowButton"
                visible: row.showsButton
                anchors.verticalCenter: parent.verticalCenter
                width: label.implicitWidth + 16
                height: 19
                hitMask: QtObject {
                    function contains(point: point): bool {
                        return PanelBlocks.capsuleContains(button.width, button.height, point.x, point.y)
                    }
                }
                onClicked: row.action(row.device.address)
                Rectangle {
                    objectName: "btRowCapsule"
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, row.hovering ? 0.24 : 0.13)
                }
                Text {
                    id: label
                    anchors.centerIn: parent
                    text: row.title
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(10.5)
                    font.weight: Font.DemiBold
                    color: "white"
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                }
            }
        }
    }

    WidgetNote {
        objectName: "btNote"
        visible: btModel.noteKey !== ""
        width: widget.width
        text: (L10n.revision, L10n.text(btModel.noteKey))
    }

    Repeater {
        model: btModel.layout === "single" ? [] : btModel.rows
        delegate: BluetoothWidgetRow {
            required property var modelData
            width: widget.width
            device: modelData
            title: (L10n.revision, L10n.text(modelData.titleKey))
            onAction: (address) => btModel.toggle(address)
        }
    }

    Column {
        objectName: "btSingle"
        visible: btModel.layout === "single"
        width: widget.width
        spacing: 7

        Item {
            width: parent.width
            height: 18
            Symbol {
                width: 18
                height: parent.height
                name: widget.single.icon || ""
                size: 13
                color: Qt.rgba(1, 1, 1, 0.75)
            }
            Text {
                objectName: "btSingleName"
                x: 18 + 7
                width: Math.max(0, singleLevel.x - 2 - 7 - x)
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: widget.single.name || ""
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(12.5)
                font.weight: Font.DemiBold
                color: "white"
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
            Text {
                id: singleLevel
                objectName: "btSingleLevel"
                x: parent.width - implicitWidth
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: widget.single.levelText || ""
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(12)
                font.weight: Font.DemiBold
                color: widget.single.low ? Meter.warning : "white"
            }
        }

        WidgetBar {
            objectName: "btSingleBar"
            visible: widget.single.fraction !== undefined && widget.single.fraction !== null
            width: parent.width
            fraction: visible ? widget.single.fraction : 0
            color: widget.single.low ? Meter.warning : Meter.battery
        }

        Row {
            spacing: 8
            PanelChip {
                objectName: "btDisconnect"
                anchors.verticalCenter: parent.verticalCenter
                title: (L10n.revision, L10n.text("bt.disconnect"))
                on: false
                onClicked: btModel.toggle(widget.single.address)
            }
            Text {
                objectName: "btSingleDetail"
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, Math.max(0, widget.width - x))
                text: widget.single.detail || ""
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(10)
                color: Qt.rgba(1, 1, 1, 0.5)
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
                fontSizeMode: Text.HorizontalFit
                minimumPointSize: PanelBlocks.pt(8)
            }
        }
    }
}
