import QtQuick
import Pebra.Notch.Blocks

// An icon button: `symbol` in a semibold face of `size` points, white, fully
// opaque while the pointer is over it and at 0.75 otherwise, centred in a
// square of `box` points, with the pressed-scale look. `help` is its
// accessible name; clicked() runs on a press. A disabled button (enabled
// false, also through a parent) takes no presses.
PressScaleButton {
    id: icon
    property string symbol
    property real size: 12
    property real box: 26
    property string help

    width: box
    height: box
    implicitWidth: box
    implicitHeight: box
    Accessible.name: help
    Accessible.role: Accessible.Button

    Symbol {
        objectName: "iconSymbol"
        anchors.fill: parent
        name: icon.symbol
        size: icon.size
        weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, icon.hovering ? 1.0 : 0.75)
    }
}
