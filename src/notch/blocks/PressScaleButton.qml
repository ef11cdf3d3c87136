import QtQuick

// A button whose label (its children) takes the pressed-scale look. `hovering`
// follows the pointer; `hitMask` limits the hit area to a shape (an object
// with contains(point)); clicked() runs on release inside it.
Item {
    id: root
    signal clicked()
    readonly property bool hovering: area.containsMouse
    readonly property bool pressed: area.containsPress
    property alias hitMask: area.containmentMask
    default property alias content: face.data

    PressScaleStyle {
        id: face
        anchors.fill: parent
        pressed: root.pressed
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
