import QtQuick
import Pebra.Notch.Blocks
import Pebra.Snapping

// The snap page: a title row above a row of ten layout tiles centred under
// the notch. The tiles only draw; the drag tracker targets them by the
// pointer's horizontal position and sets the highlight, whose tile is lit.
Item {
    id: page
    property SnapController snap: null
    readonly property string highlight: snap ? snap.highlight : ""

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 18

        Item {
            objectName: "titleRow"
            width: tiles.width
            height: Math.max(title.height, subtitle.y + subtitle.height)

            Text {
                id: title
                text: SnapPage.title()
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(20)
                font.bold: true
                color: "white"
            }
            Text {
                id: subtitle
                anchors.right: parent.right
                anchors.baseline: title.baseline
                text: SnapPage.subtitle()
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(13)
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.45)
            }
        }

        Row {
            id: tiles
            objectName: "tiles"
            spacing: SnapPage.tileSpacing

            Repeater {
                model: SnapPage.layouts
                delegate: Item {
                    id: tile
                    required property string modelData
                    readonly property bool lit: page.highlight === modelData
                    readonly property var look: SnapPage.tile(lit)
                    objectName: "tile-" + modelData
                    width: SnapPage.tileWidth
                    height: SnapPage.tileHeight
                    scale: look.scale
                    SpringBehavior on scale { response: 0.25; dampingFraction: 0.6; epsilon: 0.001 }

                    Rectangle {
                        anchors.fill: parent
                        radius: SnapPage.tileRadius
                        color: tile.look.fill
                    }
                    Repeater {
                        model: SnapPage.regions(tile.modelData, tile.lit)
                        delegate: Rectangle {
                            required property var modelData
                            x: modelData.x
                            y: modelData.y
                            width: modelData.width
                            height: modelData.height
                            radius: modelData.radius
                            color: modelData.color
                        }
                    }
                    Rectangle {
                        anchors.fill: parent
                        radius: SnapPage.tileRadius
                        color: "transparent"
                        border.width: SnapPage.borderWidth
                        border.color: tile.look.border
                    }
                }
            }
        }
    }
}
