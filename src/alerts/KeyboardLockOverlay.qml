import QtQuick
import Pebra.Notch.Blocks

// The keyboard lock's full-screen overlay: a card with the lock's texts and
// a button that unlocks when held. `hold` is the KeyboardLockHold of this
// overlay; it decides when the hold completes.
Item {
    id: root
    property QtObject hold
    property real progress: 0

    // Catches every click outside the card.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(1, 1, 1, 0.001)
        MouseArea { anchors.fill: parent }
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: column.implicitWidth + 2 * 44
        height: column.implicitHeight + 2 * 44
        radius: 26
        color: Qt.rgba(1, 1, 1, 0.07)
        border.color: Qt.rgba(1, 1, 1, 0.10)
        border.width: 1

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 16

            Symbol {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "keyboard"
                size: 44
                color: Qt.rgba(1, 1, 1, 0.9)
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.hold ? root.hold.title : ""
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(22)
                font.bold: true
                color: "white"
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: root.hold ? root.hold.subtitle : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.pointSize: PanelBlocks.pt(13)
                color: Qt.rgba(1, 1, 1, 0.6)
            }

            Item {
                width: 240
                height: 46 + 6

                Item {
                    id: button
                    objectName: "holdButton"
                    y: 6
                    width: 240
                    height: 46

                    // The capsule, the fill clipped to it, and the label.
                    Canvas {
                        id: face
                        anchors.fill: parent
                        antialiasing: true
                        onPaint: {
                            const ctx = getContext("2d")
                            const w = width, h = height, r = h / 2
                            ctx.reset()
                            ctx.beginPath()
                            ctx.moveTo(r, 0)
                            ctx.lineTo(w - r, 0)
                            ctx.arc(w - r, r, r, -Math.PI / 2, Math.PI / 2, false)
                            ctx.lineTo(r, h)
                            ctx.arc(r, r, r, Math.PI / 2, 3 * Math.PI / 2, false)
                            ctx.closePath()
                            ctx.fillStyle = Qt.rgba(1, 1, 1, 0.12)
                            ctx.fill()
                            ctx.clip()
                            const fw = w * root.progress
                            if (fw > 0) {
                                const fr = Math.min(fw, h) / 2
                                ctx.beginPath()
                                ctx.roundedRect(0, 0, fw, h, fr, fr)
                                ctx.fillStyle = Qt.rgba(1.0, 0.42, 0.28, 1)
                                ctx.fill()
                            }
                        }
                    }

                    Text {
                        id: label
                        objectName: "holdLabel"
                        anchors.centerIn: parent
                        text: root.hold ? root.hold.label : ""
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(14)
                        font.weight: Font.DemiBold
                        color: "white"
                    }

                    MouseArea {
                        anchors.fill: parent
                        containmentMask: QtObject {
                            function contains(point: point): bool {
                                return PanelBlocks.capsuleContains(button.width, button.height, point.x, point.y)
                            }
                        }
                        onPressed: (mouse) => { if (root.hold) root.hold.press(mouse.x, mouse.y) }
                        onPositionChanged: (mouse) => { if (root.hold) root.hold.move(mouse.x, mouse.y) }
                        onReleased: { if (root.hold) root.hold.release() }
                        onCanceled: { if (root.hold) root.hold.release() }
                    }
                }
            }
        }
    }

    onProgressChanged: face.requestPaint()

    NumberAnimation {
        id: fill
        target: root
        property: "progress"
        to: 1
        duration: root.hold ? root.hold.fillMs : 1500
        easing.type: Easing.Linear
    }

    NumberAnimation {
        id: drain
        target: root
        property: "progress"
        to: 0
        duration: root.hold ? root.hold.drainMs : 200
        easing.type: Easing.Bezier
        easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
    }

    Connections {
        target: root.hold
        function onHoldingChanged() {
            if (root.hold.holding) {
                drain.stop()
                fill.restart()
            } else {
                fill.stop()
                drain.restart()
            }
        }
    }
}
