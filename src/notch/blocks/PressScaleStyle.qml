import QtQuick

// The pressed look of a button's label: its children are scaled about their
// centre to 0.88 while `pressed`, springing back when released. Size it to
// the label (anchors.fill or width/height); it takes no input itself.
Item {
    property bool pressed: false

    transformOrigin: Item.Center
    scale: pressed ? 0.88 : 1

    SpringBehavior on scale {
        response: 0.25
        dampingFraction: 0.7
        epsilon: 0.001
    }
}
