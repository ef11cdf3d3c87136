import QtQuick
import Pebra.Notch
import Pebra.Notch.Blocks
import Pebra.Media

// The menu of applications that open dropped files: one row per
// application, its icon and name. `entries` is OpenWithMenu's list;
// `picked(index)` runs when a row is chosen.
NotchPopupWindow {
    id: menu
    property var entries: []
    signal picked(int index)

    width: 260
    height: list.implicitHeight + 12
    takesKeyboard: true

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
                objectName: "openWith-" + modelData.index
                width: list.width
                height: 26

                Rectangle {
                    visible: area.containsMouse
                    anchors.fill: parent
                    radius: 5
                    color: Qt.rgba(1, 1, 1, 0.14)
                }

                Image {
                    id: icon
                    x: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    sourceSize: Qt.size(36, 36)
                    source: SourceApp.info(row.modelData.app).icon
                }

                Text {
                    x: icon.x + icon.width + 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - 8
                    text: row.modelData.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font.pointSize: PanelBlocks.pt(13)
                    color: "white"
                    elide: Text.ElideRight
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: {
                        menu.close()
                        menu.picked(row.modelData.index)
                    }
                }
            }
        }
    }
}
