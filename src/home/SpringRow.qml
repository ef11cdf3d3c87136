import QtQuick
import Pebra.Notch.Blocks

// One row of SpringRows: placed by its index, moving to a new place with a
// spring of response 0.25 s and damping fraction 1; a new row fades in.
Item {
    id: row
    required property var item
    required property int index

    width: parent ? parent.width : 0
    height: parent ? parent.rowHeight : 0
    y: index * (height + (parent ? parent.spacing : 0))
    opacity: 0
    Component.onCompleted: opacity = 1

    SpringBehavior on y {
        response: 0.25
        dampingFraction: 1
        epsilon: 0.25
    }
    SpringBehavior on opacity {
        response: 0.25
        dampingFraction: 1
    }
}
