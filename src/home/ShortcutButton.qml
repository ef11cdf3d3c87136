import QtQuick
import Pebra.Notch.Blocks
import Pebra.Services

// One shortcut of the Shortcuts widget: its name (11 pt medium, white at
// 0.9, one line, or two when `tall`, shrinking to 0.85 before it is cut),
// a flexible space and the badge of its run (a spinner while running, a
// green check mark when done, an orange exclamation mark when it failed),
// 7 pt in from each side, 34 pt high when tall else 21, on a rounded plate
// of white at 0.1 (0.2 under the pointer). The whole plate takes clicks.
PressScaleButton {
    id: button

    property var item: ({})
    property bool tall: false
    property string outcome: ""

    height: ShortcutsView.buttonHeight(tall)

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Qt.rgba(1, 1, 1, button.hovering ? 0.2 : 0.1)
    }

    Row {
        x: 7
        width: parent.width - 14
        height: parent.height
        spacing: 5

        Text {
            objectName: "shortcutName"
            width: parent.width - badge.width - 5
            anchors.verticalCenter: parent.verticalCenter
            text: button.item.name || ""
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.9)
            wrapMode: button.tall ? Text.Wrap : Text.NoWrap
            maximumLineCount: ShortcutsView.nameLines(button.tall)
            elide: Text.ElideRight
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: PanelBlocks.pt(11 * 0.85)
        }

        Item {
            id: badge
            objectName: "badge." + button.outcome
            width: button.outcome === "" ? 0 : 12
            height: parent.height
            PanelSpinner {
                anchors.centerIn: parent
                visible: button.outcome === "running"
                scale: 0.6
            }
            Symbol {
                anchors.centerIn: parent
                visible: button.outcome === "done" || button.outcome === "failed"
                name: button.outcome === "done" ? "checkmark" : "exclamationmark"
                size: 9
                weight: Font.Bold
                color: button.outcome === "done" ? Meter.battery : Meter.warning
            }
        }
    }
}
