import QtQuick
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Shelf

// The drop-actions page: a title above one row of action cells. It draws
// what the controller decides (which cell is lit, dimmed, disabled or
// running, the chips, the texts) and tracks no pointer of its own.
Item {
    id: page
    property DropActionsController controller: null
    readonly property var cells: controller ? (L10n.revision, controller.cells) : []
    readonly property var chips: controller ? controller.chips : []

    implicitHeight: column.implicitHeight

    readonly property var easeOut: [0, 0, 0.58, 1, 1, 1]

    Column {
        id: column
        x: 36
        width: Math.max(0, page.width - 72)
        spacing: 10

        Text {
            objectName: "dropTitle"
            text: (L10n.revision, L10n.text("drop.title"))
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(20)
            font.bold: true
            color: "white"
        }

        Row {
            id: row
            width: column.width
            height: 84

            Repeater {
                model: page.cells.length
                delegate: Item {
                    id: cell
                    required property int index
                    readonly property var c: page.cells[index] || ({})
                    objectName: "dropCell-" + (c.raw !== undefined ? c.raw : index)
                    width: row.width / Math.max(1, page.cells.length)
                    height: row.height

                    opacity: c.opacity !== undefined ? c.opacity : 1
                    Behavior on opacity {
                        NumberAnimation { duration: 200; easing.type: Easing.BezierSpline; easing.bezierCurve: page.easeOut }
                    }

                    Rectangle {
                        objectName: "background"
                        x: 5
                        y: 4
                        width: parent.width - 10
                        height: parent.height - 8
                        radius: 16
                        color: Qt.rgba(1, 1, 1, cell.c.filled ? 0.12 : 0)
                        Behavior on color { ColorAnimation { duration: 180 } }
                    }

                    // Icon, title and subtitle.
                    Item {
                        id: face
                        anchors.fill: parent
                        readonly property bool on: !cell.c.chips
                        opacity: on ? 1 : 0
                        scale: on ? 1 : 0.7
                        visible: opacity > 0
                        SpringBehavior on opacity { response: 0.3; dampingFraction: 0.6; epsilon: 0.002 }
                        SpringBehavior on scale { response: 0.3; dampingFraction: 0.6; epsilon: 0.002 }

                        Column {
                            anchors.centerIn: parent
                            spacing: 7

                            Item {
                                width: Math.max(titleText.implicitWidth, 40)
                                height: 30

                                Symbol {
                                    id: symbol
                                    anchors.centerIn: parent
                                    name: cell.c.icon || ""
                                    size: 27
                                    color: Qt.rgba(1, 1, 1, cell.c.lit ? 1 : 0.9)
                                    opacity: cell.c.running ? 0 : 1
                                    Behavior on opacity { NumberAnimation { duration: 150 } }
                                    property real bounce: 1
                                    scale: cell.c.lit ? 1.18 : 1
                                    SpringBehavior on scale { response: 0.3; dampingFraction: 0.55; epsilon: 0.002 }
                                    transform: Scale {
                                        origin.x: symbol.width / 2
                                        origin.y: symbol.height / 2
                                        xScale: symbol.bounce
                                        yScale: symbol.bounce
                                    }
                                    readonly property bool lit: !!cell.c.lit
                                    readonly property string shape: cell.c.icon || ""
                                    onLitChanged: bounceAnimation.restart()
                                    onShapeChanged: if (cell.c.raw === 5) bounceAnimation.restart()
                                    SequentialAnimation {
                                        id: bounceAnimation
                                        NumberAnimation { target: symbol; property: "bounce"; to: 1.12; duration: 90; easing.type: Easing.OutQuad }
                                        NumberAnimation { target: symbol; property: "bounce"; to: 1; duration: 160; easing.type: Easing.OutBack }
                                    }
                                }

                                DropSpinner {
                                    anchors.centerIn: parent
                                    visible: opacity > 0
                                    opacity: cell.c.running ? 1 : 0
                                    scale: cell.c.running ? 1 : 0.00001
                                    Behavior on opacity { NumberAnimation { duration: 180 } }
                                    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutCubic } }
                                }
                            }

                            Text {
                                id: titleText
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.c.title || ""
                                textFormat: Text.PlainText
                                font.pointSize: PanelBlocks.pt(13)
                                font.bold: true
                                color: "white"
                            }
                            Text {
                                objectName: "subtitle"
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: cell.c.subtitle || ""
                                textFormat: Text.PlainText
                                font.pointSize: PanelBlocks.pt(10)
                                color: Qt.rgba(1, 1, 1, cell.c.subtitleOpacity || 0.5)
                                width: Math.min(implicitWidth, cell.width - 12)
                                elide: Text.ElideRight
                                horizontalAlignment: Text.AlignHCenter
                            }
                        }
                    }

                    // The format chips of the convert cell.
                    Row {
                        id: chipRow
                        anchors.fill: parent
                        readonly property bool on: !!cell.c.chips
                        opacity: on ? 1 : 0
                        scale: on ? 1 : 0.7
                        visible: opacity > 0
                        SpringBehavior on opacity { response: 0.3; dampingFraction: 0.6; epsilon: 0.002 }
                        SpringBehavior on scale { response: 0.3; dampingFraction: 0.6; epsilon: 0.002 }

                        Repeater {
                            model: cell.c.raw === 4 ? page.chips : []
                            delegate: Item {
                                id: chip
                                required property var modelData
                                readonly property bool selected: !!modelData.selected
                                objectName: "chip-" + modelData.format
                                width: chipRow.width / Math.max(1, page.chips.length)
                                height: chipRow.height

                                Rectangle {
                                    x: 3
                                    y: 2
                                    width: parent.width - 6
                                    height: parent.height - 4
                                    radius: 14
                                    color: Qt.rgba(1, 1, 1, chip.selected ? 0.14 : 0)
                                    Behavior on color { ColorAnimation { duration: 150 } }
                                }
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 6
                                    Symbol {
                                        id: chipSymbol
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        name: chip.modelData.icon
                                        size: 22
                                        color: Qt.rgba(1, 1, 1, chip.selected ? 1 : 0.55)
                                        scale: chip.selected ? 1.18 : 1
                                        property real pulse: 1
                                        SpringBehavior on scale { response: 0.3; dampingFraction: 0.55; epsilon: 0.002 }
                                        transform: Scale {
                                            origin.x: chipSymbol.width / 2
                                            origin.y: chipSymbol.height / 2
                                            xScale: chipSymbol.pulse
                                            yScale: chipSymbol.pulse
                                        }
                                        SequentialAnimation on pulse {
                                            running: chip.selected && chip.visible
                                            loops: Animation.Infinite
                                            NumberAnimation { to: 1.06; duration: 500; easing.type: Easing.InOutSine }
                                            NumberAnimation { to: 1; duration: 500; easing.type: Easing.InOutSine }
                                        }
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: chip.modelData.label
                                        textFormat: Text.PlainText
                                        font.pointSize: PanelBlocks.pt(12)
                                        font.bold: true
                                        color: Qt.rgba(1, 1, 1, chip.selected ? 1 : 0.55)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
