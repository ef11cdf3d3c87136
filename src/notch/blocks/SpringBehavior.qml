import QtQuick
import Pebra.Notch.Blocks

// Animates the property it is set on with a spring of the given response
// (seconds) and damping fraction:
//     SpringBehavior on scale { response: 0.25; dampingFraction: 0.7 }
// `epsilon` is the distance and speed, in the property's units, at which the
// motion counts as settled; lower it for properties with a small range.
Behavior {
    id: root
    property real response: 0.55
    property real dampingFraction: 0.825
    property real epsilon: 0.01
    readonly property var params: Springs.params(response, dampingFraction)

    SpringAnimation {
        spring: root.params.spring
        damping: root.params.damping
        mass: root.params.mass
        epsilon: root.epsilon
    }
}
