import QtQuick

// A small white spinning progress mark, 16 points across; it turns only
// while shown. Drawn here rather than by a Controls style, whose colours
// follow the (light) system palette and vanish on black.
Item {
    id: spinner
    width: 16
    height: 16
    implicitWidth: 16
    implicitHeight: 16

    Repeater {
        model: 8
        Rectangle {
            required property int index
            x: (spinner.width - width) / 2
            width: 2
            height: 4.5
            radius: 1
            color: "white"
            opacity: 1 - index * 0.1
            transform: Rotation {
                origin.x: 1
                origin.y: spinner.height / 2
                angle: -index * 45
            }
        }
    }
    RotationAnimator on rotation {
        running: spinner.visible
        from: 0
        to: 360
        duration: 1000
        loops: Animation.Infinite
    }
}
