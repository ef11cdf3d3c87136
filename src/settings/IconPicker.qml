import QtQuick
import QtQuick.Controls
import Pebra.Notch.Blocks
import Pebra.Settings

// A button's symbol: a 30 × 26 button showing it ("questionmark" for
// none) that opens, below it, a 300 × 240 grid of the 47 symbols, seven to
// a row, the chosen one marked. A cell reports picked(name) for the owner
// to write, and closes the grid; the button itself never writes.
Button {
    id: picker

    property string symbol: ""
    property bool show: false
    signal picked(string symbol)

    implicitWidth: 30
    implicitHeight: 26
    padding: 0

    contentItem: Symbol {
        name: picker.symbol === "" ? "questionmark" : picker.symbol
        size: 14
        color: palette.buttonText
    }
    onClicked: show = !show
    onShowChanged: show ? grid.open() : grid.close()

    Popup {
        id: grid
        objectName: "iconGrid"
        x: (picker.width - width) / 2
        // Below the button, or above it where the window has no room.
        y: picker.height + 4
        onAboutToShow: {
            const top = picker.mapToItem(null, 0, 0).y
            const room = picker.Window.height - top - picker.height - 4
            y = room >= height || top < height + 4 ? picker.height + 4 : -height - 4
        }
        width: 300
        height: 240
        padding: 0
        // A press on the picker's own button toggles instead.
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onClosed: picker.show = false

        ScrollView {
            anchors.fill: parent
            clip: true
            ScrollBar.vertical.policy: ScrollBar.AlwaysOn

            Grid {
                padding: 12
                columns: ButtonEditing.columns
                columnSpacing: 6
                rowSpacing: 6

                Repeater {
                    model: ButtonEditing.symbols()
                    delegate: Item {
                        id: cell
                        required property string modelData
                        readonly property bool chosen: modelData === picker.symbol
                        objectName: "symbol." + modelData
                        width: 34
                        height: 30
                        Rectangle {
                            anchors.centerIn: parent
                            width: 30
                            height: 30
                            radius: 6
                            color: cell.chosen ? Qt.rgba(palette.highlight.r, palette.highlight.g,
                                                         palette.highlight.b, 0.35) : "transparent"
                        }
                        Symbol {
                            anchors.centerIn: parent
                            name: cell.modelData
                            size: 15
                            color: palette.windowText
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                picker.picked(cell.modelData)
                                picker.show = false
                            }
                        }
                    }
                }
            }
        }
    }
}
