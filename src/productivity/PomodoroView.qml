import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Productivity

// The focus-timer page: the 60-minute dial with the time left and its
// controls (or the finished screen), and the list of the four modes with
// their lengths. A drag on the dial sets a custom length in whole minutes.
Item {
    id: page
    property PomodoroManager pomodoro: null
    property var parts: ["timer", "sessions"]
    property bool isDragging: false

    readonly property string mode: pomodoro ? pomodoro.mode : "focus"
    readonly property color modeColor: PomodoroPage.color(mode)
    readonly property bool running: pomodoro ? pomodoro.running : false
    readonly property bool finished: pomodoro ? pomodoro.finished : false

    // Reads the language revision, so a binding that calls it follows a change
    // of language.
    function t(key) { return L10n.revision, PomodoroPage.text(key) }

    // The mode's colour, eased on a change of mode unless a drag is under way.
    property color tint: modeColor
    Behavior on tint {
        enabled: !page.isDragging
        ColorAnimation { duration: 350; easing.type: Easing.InOutQuad }
    }

    PanelColumns {
        id: columns
        anchors.fill: parent
        parts: page.parts
        spacing: 18
        divided: true
        column: Component {
            Loader {
                property string partId
                readonly property bool isTimer: partId === "timer"
                // Beside the mode list the timer keeps 330; alone it takes all.
                readonly property bool fixed: isTimer && PomodoroPage.timerFixed(page.parts.length)
                Layout.fillWidth: true
                Layout.preferredWidth: fixed ? PomodoroPage.timerWidth : 0
                Layout.maximumWidth: fixed ? PomodoroPage.timerWidth : Number.POSITIVE_INFINITY
                Layout.minimumWidth: fixed ? PomodoroPage.timerWidth : 0
                sourceComponent: isTimer ? timerPart : modeList
            }
        }
    }

    Component {
        id: timerPart
        Item {
            Loader {
                anchors.fill: parent
                sourceComponent: page.finished ? finishedScreen : timerScreen
            }
        }
    }

    Component {
        id: timerScreen
        Item {
            objectName: "timerScreen"
            RowLayout {
                anchors.centerIn: parent
                spacing: 26

                Item {
                    id: dial
                    objectName: "dial"
                    Layout.preferredWidth: 180
                    Layout.preferredHeight: 180
                    readonly property real p: PomodoroPage.dialProgress(page.pomodoro ? page.pomodoro.remaining : 0)
                    readonly property int motion: PomodoroPage.progressMotion(page.isDragging, page.running)

                    // p, then the arc's and the bead's own motion towards it.
                    property real glide: p
                    Behavior on glide {
                        enabled: dial.motion === PomodoroPage.Linear
                        NumberAnimation { duration: 950; easing.type: Easing.Linear }
                    }
                    property real arc: glide
                    SpringBehavior on arc {
                        enabled: dial.motion === PomodoroPage.Spring
                        response: 0.6; dampingFraction: 0.68; epsilon: 0.0005
                    }
                    property real bead: glide
                    SpringBehavior on bead {
                        enabled: dial.motion === PomodoroPage.Spring
                        response: 0.6; dampingFraction: 0.58; epsilon: 0.0005
                    }

                    Shape {
                        id: face
                        anchors.centerIn: parent
                        width: 148
                        height: 148
                        layer.enabled: true
                        layer.samples: 4
                        ShapePath {
                            strokeColor: Qt.rgba(1, 1, 1, 0.13)
                            strokeWidth: 5
                            fillColor: "transparent"
                            PathAngleArc { centerX: 74; centerY: 74; radiusX: 74; radiusY: 74; startAngle: 0; sweepAngle: 360 }
                        }
                        ShapePath {
                            strokeColor: dial.arc > 0 ? page.tint : "transparent"
                            strokeWidth: 5
                            fillColor: "transparent"
                            capStyle: ShapePath.RoundCap
                            PathAngleArc {
                                centerX: 74; centerY: 74; radiusX: 74; radiusY: 74
                                startAngle: -90
                                sweepAngle: 360 * dial.arc
                            }
                        }
                    }

                    Rectangle {
                        objectName: "bead"
                        width: 14
                        height: 14
                        radius: 7
                        color: "white"
                        border.width: 2
                        border.color: Qt.rgba(page.tint.r, page.tint.g, page.tint.b, 0.9)
                        x: 90 + 74 * Math.sin(2 * Math.PI * dial.bead) - 7
                        y: 90 - 74 * Math.cos(2 * Math.PI * dial.bead) - 7
                    }

                    Column {
                        anchors.centerIn: parent
                        spacing: 1
                        Text {
                            objectName: "dialTime"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: page.pomodoro ? page.pomodoro.timeString : ""
                            textFormat: Text.PlainText
                            font.pointSize: PanelBlocks.pt(34)
                            font.weight: Font.Bold
                            color: "white"
                        }
                        Text {
                            objectName: "dialMode"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: (L10n.revision, PomodoroPage.title(page.mode))
                            textFormat: Text.PlainText
                            font.pointSize: PanelBlocks.pt(12)
                            font.weight: Font.DemiBold
                            color: page.modeColor
                        }
                    }

                    MouseArea {
                        id: drag
                        objectName: "dialArea"
                        anchors.fill: parent
                        preventStealing: true
                        containmentMask: QtObject {
                            function contains(point: point): bool { return PomodoroPage.onDial(point.x, point.y) }
                        }
                        property real startX: 0
                        property real startY: 0
                        function change(x, y) {
                            if (!page.pomodoro || !PomodoroPage.dragCounts(page.mode, x - startX, y - startY))
                                return
                            page.isDragging = true
                            page.pomodoro.dragCustomMinutes(PomodoroPage.dialMinutes(x, y))
                        }
                        onPressed: (mouse) => {
                            startX = mouse.x
                            startY = mouse.y
                            change(mouse.x, mouse.y)
                        }
                        onPositionChanged: (mouse) => change(mouse.x, mouse.y)
                        onReleased: page.isDragging = false
                        onCanceled: page.isDragging = false
                    }
                }

                Column {
                    spacing: 10
                    Layout.alignment: Qt.AlignVCenter

                    PressScaleButton {
                        id: play
                        objectName: "playPause"
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 48
                        height: 48
                        Accessible.role: Accessible.Button
                        hitMask: QtObject {
                            function contains(point: point): bool {
                                return PanelBlocks.capsuleContains(play.width, play.height, point.x, point.y)
                            }
                        }
                        onClicked: page.running ? page.pomodoro.pause() : page.pomodoro.start()
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "white"
                        }
                        Symbol {
                            anchors.fill: parent
                            name: page.running ? "pause.fill" : "play.fill"
                            size: 18
                            weight: Font.Bold
                            color: "black"
                        }
                    }
                    WidgetIcon {
                        objectName: "resetButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        symbol: "arrow.counterclockwise"
                        size: 15
                        box: 34
                        help: page.t("pomo.reset")
                        onClicked: page.pomodoro.reset()
                    }
                    WidgetIcon {
                        objectName: "skipButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        symbol: "forward.end.fill"
                        size: 15
                        box: 34
                        help: page.t("pomo.skip")
                        onClicked: page.pomodoro.skip()
                    }
                }
            }
        }
    }

    Component {
        id: finishedScreen
        Item {
            objectName: "finishedScreen"
            Column {
                anchors.centerIn: parent
                spacing: 14
                Symbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "checkmark.circle.fill"
                    size: 54
                    color: page.modeColor
                }
                Text {
                    objectName: "doneText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: (L10n.revision, PomodoroPage.doneText(page.mode))
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(17)
                    font.weight: Font.Bold
                    color: "white"
                }
                WidgetPill {
                    objectName: "startNext"
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: (L10n.revision, PomodoroPage.startNextText(page.mode))
                    onClicked: PomodoroPage.startNext(page.pomodoro)
                }
            }
        }
    }

    Component {
        id: modeList
        ColumnLayout {
            objectName: "modeList"
            spacing: 10
            PanelTitle {
                Layout.fillWidth: true
                icon: "timer"
                text: page.t("pomo.sessions")
            }
            Column {
                Layout.fillWidth: true
                spacing: 3
                Repeater {
                    model: (L10n.revision, PomodoroPage.modes())
                    PanelRow {
                        id: row
                        required property var modelData
                        readonly property bool isCustom: modelData.mode === "custom"
                        objectName: "mode-" + modelData.mode
                        width: parent.width
                        height: 42
                        selected: page.mode === modelData.mode
                        onClicked: page.pomodoro.select(modelData.mode)

                        RowLayout {
                            x: 10
                            width: row.width - 20
                            height: row.height
                            spacing: 11
                            Symbol {
                                Layout.preferredWidth: 22
                                name: row.modelData.icon
                                size: 14
                                weight: Font.DemiBold
                                color: row.modelData.color
                            }
                            Text {
                                text: row.modelData.title
                                textFormat: Text.PlainText
                                font.pointSize: PanelBlocks.pt(13)
                                font.weight: Font.Medium
                                color: Qt.rgba(1, 1, 1, row.selected ? 1 : 0.8)
                                elide: Text.ElideRight
                                Layout.fillWidth: false
                            }
                            Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
                            Text {
                                visible: !row.isCustom
                                text: (L10n.revision, PomodoroPage.minutesText(
                                           page.pomodoro ? page.pomodoro.baseMinutes(row.modelData.mode) : 0))
                                textFormat: Text.PlainText
                                font.pointSize: PanelBlocks.pt(12)
                                color: Qt.rgba(1, 1, 1, 0.5)
                            }
                            Row {
                                visible: row.isCustom
                                spacing: 7
                                WidgetIcon {
                                    objectName: "stepperMinus"
                                    visible: row.selected
                                    anchors.verticalCenter: parent.verticalCenter
                                    symbol: "minus"
                                    size: 11
                                    box: 22
                                    onClicked: page.pomodoro.setCustomMinutes(page.pomodoro.customMinutes - 5)
                                }
                                Text {
                                    objectName: "stepperText"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.max(42, implicitWidth)
                                    horizontalAlignment: row.selected ? Text.AlignHCenter : Text.AlignRight
                                    text: (L10n.revision, PomodoroPage.minutesText(
                                               page.pomodoro ? page.pomodoro.customMinutes : 0))
                                    textFormat: Text.PlainText
                                    font.pointSize: PanelBlocks.pt(12)
                                    font.weight: row.selected ? Font.DemiBold : Font.Normal
                                    color: Qt.rgba(1, 1, 1, row.selected ? 0.8 : 0.5)
                                }
                                WidgetIcon {
                                    objectName: "stepperPlus"
                                    visible: row.selected
                                    anchors.verticalCenter: parent.verticalCenter
                                    symbol: "plus"
                                    size: 11
                                    box: 22
                                    onClicked: page.pomodoro.setCustomMinutes(page.pomodoro.customMinutes + 5)
                                }
                            }
                        }
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
