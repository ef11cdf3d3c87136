import QtQuick
import Pebra.Notch
import Pebra.Notch.Strips

// The column of small icon buttons at the panel's right edge. Every button
// that opens the active page shows as selected.
Item {
    id: root
    property NotchController controller: null
    property var buttons: []
    property string activeView: controller ? controller.activeView : ""

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 11

        Repeater {
            model: root.buttons
            delegate: NotchIconButton {
                required property var modelData
                anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                button: modelData
                size: 20
                circle: false
                showTooltip: false
                selected: Strips.opens(modelData, root.activeView)
                action: function() { Strips.run(modelData, root.controller) }
            }
        }
    }
}
