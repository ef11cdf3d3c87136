import QtQuick
import Pebra.Notch.Blocks

// One tab of the bottom tab bar: its face, pressed-scaled, following the
// pointer without animation.
PressScaleButton {
    id: tab
    property string symbol
    property string label
    property bool selected: false

    implicitWidth: 58
    implicitHeight: 42
    width: 58
    height: 42

    BottomTabFace {
        anchors.fill: parent
        symbol: tab.symbol
        label: tab.label
        selected: tab.selected
        hovering: tab.hovering
        plainIcon: true
    }
}
