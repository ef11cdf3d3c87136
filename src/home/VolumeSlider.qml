import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks

// The capsule volume bar: the track, the percentage light over the track
// and black over the fill, the fill from the leading edge, the speaker in a
// square box at the leading edge. The pointer rules are the model's.
Item {
    id: slider
    property real value: 0
    property bool muted: false
    // Asks for a level (unclamped) and for the opposite mute.
    signal setLevel(real level)
    signal toggleMute()

    readonly property VolumeSliderModel model: look
    implicitHeight: 28

    Accessible.role: Accessible.Slider
    Accessible.name: (L10n.revision, L10n.text("widget.sound"))
    Accessible.description: look.accessibleValue
    Accessible.onIncreaseAction: look.increment()
    Accessible.onDecreaseAction: look.decrement()

    VolumeSliderModel {
        id: look
        value: slider.value
        muted: slider.muted
        width: slider.width
        height: slider.height
        onSet: (level) => slider.setLevel(level)
        onMute: slider.toggleMute()
    }

    component Percent: Text {
        anchors.right: parent.right
        anchors.rightMargin: 11
        anchors.verticalCenter: parent.verticalCenter
        text: look.percent
        textFormat: Text.PlainText
        font.pointSize: PanelBlocks.pt(11.5)
        font.weight: Font.DemiBold
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.16)
    }

    Item {
        anchors.fill: parent
        Accessible.ignored: true
        Percent {
            objectName: "volumePercent"
            color: Qt.rgba(1, 1, 1, 0.7)
        }
    }

    Rectangle {
        id: fill
        objectName: "volumeFill"
        height: parent.height
        width: look.fillWidth
        radius: height / 2
        color: look.fillColor
        SpringBehavior on width {
            enabled: !look.dragging
            response: 0.2
            dampingFraction: 1
            epsilon: 0.25
        }
    }

    Item {
        width: fill.width
        height: parent.height
        clip: true
        Accessible.ignored: true
        Item {
            width: slider.width
            height: slider.height
            Percent { color: "black" }
        }
    }

    Symbol {
        objectName: "volumeSymbol"
        width: slider.height
        height: slider.height
        name: look.symbol
        variableValue: look.level
        size: 11.5
        weight: Font.DemiBold
        color: "black"
        Accessible.ignored: true
    }

    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            if (!PanelBlocks.capsuleContains(width, height, mouse.x, mouse.y)) {
                mouse.accepted = false
                return
            }
            look.press(mouse.x)
        }
        onPositionChanged: (mouse) => look.move(mouse.x)
        onReleased: (mouse) => look.release(mouse.x)
        onCanceled: look.cancel()
    }
}
