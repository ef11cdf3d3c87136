import QtQuick
import Pebra.Core
import Pebra.Notch
import Pebra.Notch.Strips

// The tab bar along the panel's bottom edge: one tab per button, the first
// tab that opens the active page marked by the white drop, which flows to
// the new tab when the selection changes. The drop repaints on every frame
// only while it flows.
Item {
    id: root
    property NotchController controller: null
    property var buttons: []
    property string activeView: controller ? controller.activeView : ""
    readonly property int selectedIndex: Strips.selectedIndex(buttons, activeView)
    readonly property alias drop: drop

    implicitWidth: row.width + 2 * 10
    implicitHeight: 42 + 2 * 7

    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        height: 42
        spacing: 2

        Repeater {
            model: root.buttons
            delegate: BottomTab {
                required property var modelData
                required property int index
                symbol: Strips.symbol(modelData)
                label: (L10n.revision, Strips.tabLabel(modelData))
                selected: index === root.selectedIndex
                onClicked: Strips.run(modelData, root.controller)
            }
        }
    }

    // The row's size plus the strip above it that a stretched drop reaches.
    StripDrop {
        id: drop
        x: row.x
        y: row.y - topInset
        width: row.width
        height: row.height + topInset
        visible: root.selectedIndex >= 0
        buttons: root.buttons
        selectedIndex: root.selectedIndex
    }

    FrameAnimation {
        running: drop.flowing
        onTriggered: drop.update()
    }
}
