import QtQuick
import Pebra.Monitor
import Pebra.Notch.Blocks

// A progress ring: the track and the arc of `fraction` (clamped when
// drawn), `line` wide; a change of fraction moves on a critically damped
// 0.5 s spring.
RingArc {
    SpringBehavior on fraction { response: 0.5; dampingFraction: 1; epsilon: 0.005 }
}
