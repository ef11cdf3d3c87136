import QtQuick
import Pebra.Notch.Blocks

// The onboarding's prominent button: the title in 13 pt semibold white,
// 18 of padding on each side, 30 high, on the accent colour in a capsule
// that is also its hit shape, pressed to 0.88.
PressScaleButton {
    id: button

    property string title

    implicitWidth: label.implicitWidth + 36
    implicitHeight: 30
    hitMask: capsule
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: button.clicked()

    Rectangle {
        id: capsule
        anchors.fill: parent
        radius: height / 2
        color: palette.highlight

        Text {
            id: label
            anchors.centerIn: parent
            text: button.title
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
