import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks

// The colours widget: a pill that closes the panel and starts the screen
// colour sampler, the caption (newest or hovered code, "Copied" after a
// click), and the picked colours as swatches in five columns; a swatch
// click copies its code again.
Item {
    id: widget
    property ColorPicks picks: HomeModels.colorPicks
    // Closes the panel unless it is pinned (the board's launched action).
    property var close: function() {}

    implicitHeight: column.implicitHeight

    ColorsWidgetModel {
        id: look
        picks: widget.picks
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        Row {
            width: parent.width
            spacing: 8
            WidgetPill {
                id: pill
                objectName: "colorsPick"
                title: (L10n.revision, L10n.text("widget.colors.pick"))
                onClicked: {
                    if (widget.close) widget.close()
                    if (widget.picks) widget.picks.pick()
                }
            }
            Text {
                objectName: "colorsCaption"
                anchors.verticalCenter: pill.verticalCenter
                width: Math.max(0, parent.width - pill.width - parent.spacing)
                text: (L10n.revision, look.caption)
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(11.5)
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.75)
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
        }

        WidgetNote {
            objectName: "colorsNote"
            visible: !widget.picks || widget.picks.colors.length === 0
            width: parent.width
            text: (L10n.revision, L10n.text("widget.colors.hint"))
        }

        Grid {
            id: grid
            objectName: "colorsGrid"
            visible: widget.picks !== null && widget.picks.colors.length > 0
            width: parent.width
            columns: 5
            columnSpacing: 5
            rowSpacing: 5
            Repeater {
                model: widget.picks ? widget.picks.colors : []
                delegate: MouseArea {
                    id: swatch
                    required property string modelData
                    objectName: "swatch." + modelData
                    width: Math.max(10, (grid.width - 4 * grid.columnSpacing) / 5)
                    height: 18
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData
                    onEntered: look.hover(modelData, true)
                    onExited: look.hover(modelData, false)
                    onClicked: look.copy(modelData)
                    Rectangle {
                        anchors.fill: parent
                        radius: 5
                        color: widget.picks.color(swatch.modelData)
                        border.width: 1
                        border.color: Qt.rgba(1, 1, 1, look.hovered === swatch.modelData ? 0.9 : 0.18)
                    }
                }
            }
        }
    }
}
