import QtQuick
import Pebra.Notch.Blocks

// A transport button of the media face: the symbol (semibold) in a square
// `box` wide, white at 75 %, 100 % under the pointer, with the pressed-scale
// look. A click anywhere in the square runs clicked().
PressScaleButton {
    id: root
    property string symbol
    property real size: 13
    property real box: 26
    property string help: ""

    width: box
    height: box
    Accessible.role: Accessible.Button
    Accessible.name: help

    Symbol {
        anchors.fill: parent
        name: root.symbol
        size: root.size
        weight: Font.DemiBold
        color: Qt.rgba(1, 1, 1, root.hovering ? 1 : 0.75)
    }
}
