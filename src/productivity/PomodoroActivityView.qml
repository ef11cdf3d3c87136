import QtQuick
import QtQuick.Shapes
import Pebra.Notch.Blocks
import Pebra.Productivity

// The closed notch's focus activity: the progress ring left of the notch
// (a click asks for the panel through expand()) and the time left on its
// right, with the restart, skip and stop controls when `showControls`.
// Total width notchWidth + 2 × sideWidth, as tall as the closed notch.
Item {
    id: root
    property PomodoroManager pomodoro: null
    property real notchWidth: 180
    property real sideWidth: 152
    property real notchHeight: 32
    property bool showControls: true
    property real edgePad: 14
    property real leftPad: 22
    signal expand()

    readonly property string mode: pomodoro ? pomodoro.mode : "focus"
    readonly property color tint: PomodoroPage.color(mode)
    readonly property real fraction: pomodoro ? pomodoro.fraction : 0
    readonly property real side: PomodoroPage.ringSide(notchHeight)

    implicitWidth: notchWidth + 2 * sideWidth
    implicitHeight: notchHeight

    // A control of the right wing: a 13-pt symbol in a 22-pt square.
    component Control: PressScaleButton {
        id: control
        property string symbol
        property color tint
        width: 22
        height: 22
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Symbol {
            anchors.fill: parent
            name: control.symbol
            size: 13
            weight: Font.DemiBold
            color: control.tint
        }
    }

    Item {
        id: leftWing
        width: root.sideWidth
        height: root.notchHeight

        PressScaleButton {
            id: ring
            objectName: "activityRing"
            x: root.leftPad
            anchors.verticalCenter: parent.verticalCenter
            width: root.side
            height: root.side
            onClicked: root.expand()

            Shape {
                id: rings
                anchors.fill: parent
                layer.enabled: true
                layer.samples: 4
                readonly property real r: (width - 2) / 2
                // The arc's fraction; a change glides linearly over 0.95 s
                // when the page's rule says it shows.
                property real shown: root.fraction
                NumberAnimation {
                    id: glide
                    target: rings
                    property: "shown"
                    duration: 950
                    easing.type: Easing.Linear
                }
                Connections {
                    target: root
                    function onFractionChanged() {
                        glide.stop()
                        if (PomodoroPage.ringGlides(rings.shown, root.fraction, root.side)) {
                            glide.from = rings.shown
                            glide.to = root.fraction
                            glide.start()
                        } else {
                            rings.shown = root.fraction
                        }
                    }
                }

                // A soft halo in the mode's colour.
                ShapePath {
                    strokeColor: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.18)
                    strokeWidth: 5
                    fillColor: "transparent"
                    PathAngleArc {
                        centerX: rings.width / 2; centerY: rings.height / 2
                        radiusX: rings.r; radiusY: rings.r; startAngle: 0; sweepAngle: 360
                    }
                }
                ShapePath {
                    strokeColor: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, 0.22)
                    strokeWidth: 2
                    fillColor: "transparent"
                    PathAngleArc {
                        centerX: rings.width / 2; centerY: rings.height / 2
                        radiusX: rings.r; radiusY: rings.r; startAngle: 0; sweepAngle: 360
                    }
                }
                ShapePath {
                    strokeColor: rings.shown > 0 ? root.tint : "transparent"
                    strokeWidth: 2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc {
                        centerX: rings.width / 2; centerY: rings.height / 2
                        radiusX: rings.r; radiusY: rings.r
                        startAngle: -90
                        sweepAngle: 360 * rings.shown
                    }
                }
            }

            Symbol {
                anchors.fill: parent
                name: "stopwatch"
                size: root.side * 0.46
                weight: Font.Medium
                color: root.tint
            }
        }
    }

    Item {
        id: rightWing
        x: root.sideWidth + root.notchWidth
        width: root.sideWidth
        height: root.notchHeight

        // From the outer edge inwards, so that a wide time grows towards the
        // notch and the space at the edge stays.
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            spacing: 8

            Text {
                objectName: "activityTime"
                text: root.pomodoro ? root.pomodoro.timeString : ""
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(14)
                font.weight: Font.Bold
                color: root.tint
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                anchors.verticalCenter: parent.verticalCenter
            }

            Control {
                objectName: "activityRestart"
                visible: root.showControls
                symbol: "arrow.counterclockwise"
                tint: root.tint
                onClicked: root.pomodoro.restartCurrent()
            }
            Control {
                objectName: "activitySkip"
                visible: root.showControls
                symbol: "forward.end.fill"
                tint: root.tint
                onClicked: PomodoroPage.skipAndStart(root.pomodoro)
            }
            Control {
                objectName: "activityStop"
                visible: root.showControls
                symbol: "xmark"
                tint: Qt.rgba(1, 1, 1, 0.55)
                onClicked: root.pomodoro.pause()
            }

            Item {
                width: PomodoroPage.trailingPad(root.showControls, root.edgePad)
                height: 1
            }
        }
    }
}
