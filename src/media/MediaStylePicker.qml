import QtQuick
import Pebra.Core
import Pebra.Media
import Pebra.Notch.Blocks
import Pebra.Settings

// One cell per media style, each with a small sample face of the playing
// track (or the sample title and artist when nothing has a title) and the
// style's name. A click selects the cell's style: `selection` takes it and
// selected() reports it for the host to store.
Row {
    id: root
    // The chosen style's raw value.
    property string selection: "classic"
    property var nowPlaying: null
    property var settings: AppSettings
    // The names under the cells: the selected one in full, the others at 55 %.
    property color labelColor: "white"
    signal selected(string style)

    readonly property var sample: (L10n.revision, MediaPage.sampleInfo(nowPlaying ? nowPlaying.info : null))
    // Width of each cell; the sample's scaled frame is the least.
    property real cellWidth: 134.68 + 2 * 8

    spacing: 10
    topPadding: 4
    bottomPadding: 4

    SystemPalette { id: palette; colorGroup: SystemPalette.Active }

    Repeater {
        model: MediaPage.styles()

        Item {
            id: cell
            required property string modelData
            readonly property bool isSelected: root.selection === modelData
            width: root.cellWidth
            height: column.height

            Accessible.role: Accessible.Button
            Accessible.name: (L10n.revision, MediaPage.styleLabel(modelData))
            Accessible.checkable: true
            Accessible.checked: isSelected

            Column {
                id: column
                width: cell.width
                spacing: 7

                Rectangle {
                    width: cell.width
                    height: 53.28 + 2 * 9
                    radius: 10
                    color: "black"
                    border.width: cell.isSelected ? 2 : 1
                    border.color: cell.isSelected ? palette.highlight : Qt.rgba(1, 1, 1, 0.12)

                    Item {
                        anchors.centerIn: parent
                        width: 134.68
                        height: 53.28

                        MediaFace {
                            anchors.centerIn: parent
                            width: 182
                            height: 72
                            scale: 0.74
                            enabled: false
                            info: root.sample
                            style: cell.modelData
                            settings: root.settings
                        }
                    }
                }

                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: (L10n.revision, MediaPage.styleLabel(cell.modelData))
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(12)
                    font.weight: cell.isSelected ? Font.DemiBold : Font.Normal
                    color: cell.isSelected ? root.labelColor
                                           : Qt.rgba(root.labelColor.r, root.labelColor.g, root.labelColor.b, 0.55)
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: {
                    root.selection = cell.modelData
                    root.selected(cell.modelData)
                }
            }
        }
    }
}
