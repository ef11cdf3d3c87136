import QtQuick
import Pebra.Notch.Surface

// The notch window's content until the root view takes over: the closed
// notch at the closed-notch rectangle (window-local).
Item {
    id: root

    required property rect closedRect

    NotchShapeItem {
        x: root.closedRect.x
        y: root.closedRect.y
        width: root.closedRect.width
        height: root.closedRect.height
        shape: NotchShapeItem.OpenPanel
        barHeight: 0
        topRadius: 10
        panelBottomRadius: 10
        outer: 42
        inner: 32
        shapesWindow: true
    }
}
