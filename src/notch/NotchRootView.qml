import QtQuick
import Pebra.Media
import Pebra.Notch
import Pebra.Notch.Blocks
import Pebra.Notch.Panel
import Pebra.Notch.Surface

// The notch: a black outline hanging from the top edge in the window's
// horizontal centre, drawn in the form the root view's model computes (the
// bare closed notch, one closed-notch activity, or the open panel), with
// every change of form animated by the model's spring.
//
// Initial property: `view`, the NotchRootView model.
Item {
    id: root
    required property NotchRootModel view
    readonly property NotchFormModel form: view.form
    readonly property var settings: view.settings

    readonly property real w: form.closedWidth
    readonly property real h: form.closedHeight

    // The outline's animated parameters follow the form together.
    property real formWidth: form.panelWidth
    property real formHeight: form.outlineHeight
    property real formTopRadius: form.topRadius
    property real formBottomRadius: form.panelBottomRadius
    property real formBarWidth: form.barWidth
    property real formBarHeight: form.barHeight

    SpringBehavior on formWidth {
        enabled: root.form.animated
        response: root.form.springResponse; dampingFraction: root.form.springDamping; epsilon: 0.1
    }
    SpringBehavior on formHeight {
        enabled: root.form.animated
        response: root.form.springResponse; dampingFraction: root.form.springDamping; epsilon: 0.1
    }
    SpringBehavior on formTopRadius {
        enabled: root.form.animated
        response: root.form.springResponse; dampingFraction: root.form.springDamping; epsilon: 0.02
    }
    SpringBehavior on formBottomRadius {
        enabled: root.form.animated
        response: root.form.springResponse; dampingFraction: root.form.springDamping; epsilon: 0.02
    }
    SpringBehavior on formBarWidth {
        enabled: root.form.animated
        response: root.form.springResponse; dampingFraction: root.form.springDamping; epsilon: 0.1
    }
    SpringBehavior on formBarHeight {
        enabled: root.form.animated
        response: root.form.springResponse; dampingFraction: root.form.springDamping; epsilon: 0.05
    }

    // The waveform's colour: the colour settings applied to the artwork's.
    WaveformTint { id: waveTint; settings: root.settings; artwork: root.view.artworkColor }

    // What the shown content measures; the model keeps what matters.
    readonly property real measuredHeight: (form.content, form.panelHeight,
                                            form.measured(dropActions.slot.implicitHeight,
                                                          snapPage.slot.implicitHeight))
    // Told after the change has settled: the form it changes is among what
    // the measure reads.
    function reportMeasure() { view.contentMeasured(measuredHeight) }
    onMeasuredHeightChanged: Qt.callLater(reportMeasure)

    Component.onCompleted: {
        view.contentMeasured(measuredHeight)
        view.updateColor()
    }

    Item {
        id: notch
        objectName: "notch"
        x: (root.width - width) / 2
        y: 0
        width: root.formWidth
        height: root.formHeight

        NotchShapeItem {
            id: outline
            objectName: "outline"
            anchors.fill: parent
            shape: NotchShapeItem.OpenPanel
            topRadius: root.formTopRadius
            panelBottomRadius: root.formBottomRadius
            barWidth: root.formBarWidth
            barHeight: root.formBarHeight
            outer: root.form.outer
            inner: root.form.inner
            shapesWindow: true
        }

        Item {
            id: layer
            anchors.fill: parent
            clip: true

            // The drop-actions page.
            NotchActivity {
                id: dropActions
                anchors.fill: parent
                live: false
                shown: root.form.content === "dropActions"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                source: PanelRoutes.source("DropActionsContent")
                inputs: ({ controller: root.view.dropActions })
                placement: "top"
                padTop: root.form.dropActionsInsets.top
            }

            // The snap page.
            NotchActivity {
                id: snapPage
                anchors.fill: parent
                live: false
                shown: root.form.content === "snap"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                source: PanelRoutes.source("SnapWindowView")
                inputs: ({ snap: root.view.snap })
                placement: "top"
                padTop: root.form.snapInsets.top
                padSide: root.form.snapInsets.leading
            }

            // The open panel.
            NotchActivity {
                id: openPanel
                anchors.fill: parent
                live: false
                shown: root.form.content === "openPanel"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                Loader {
                    anchors.fill: parent
                    active: openPanel.active
                    sourceComponent: NotchRootViewPanel {
                        view: root.view
                        onMenuRequested: (at) => root.openMenu(at)
                    }
                }
            }

            // The volume or brightness indicator.
            NotchActivity {
                id: hud
                anchors.fill: parent
                shown: root.form.content === "hud"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                source: PanelRoutes.source("HUDActivityView")
                inputs: root.view.hud ? ({ kind: root.view.hud.kind, value: root.view.hud.value,
                                           token: root.view.hud.pulse, hasNotch: root.form.hasNotch,
                                           notchHeight: root.h }) : ({})
            }

            // The alert: a tap anywhere on it opens the panel.
            NotchActivity {
                id: alert
                anchors.fill: parent
                shown: root.form.content === "alert"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                source: PanelRoutes.source("NotchAlertView")
                inputs: root.view.alerts ? ({ alert: root.view.alerts.current, notchWidth: root.w,
                                              hasNotch: root.form.hasNotch, notchHeight: root.h })
                                         : ({})
                // The view's answer(kind, done) signal.
                Connections {
                    target: alert.slot.item
                    ignoreUnknownSignals: true
                    function onAnswer(kind, done) { root.view.answer(kind, done) }
                }
                MouseArea {
                    anchors.fill: parent
                    z: -1
                    enabled: alert.shown
                    onClicked: root.view.openFromActivity()
                }
            }

            // The focus timer.
            NotchActivity {
                id: focus
                anchors.fill: parent
                shown: root.form.content === "focusTimer"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                source: PanelRoutes.source("PomodoroActivityView")
                inputs: ({ pomodoro: root.view.pomodoro, notchWidth: root.w,
                           sideWidth: root.form.pomodoroSideWidth, notchHeight: root.h,
                           showControls: root.settings.showPomodoroControls,
                           edgePad: root.form.focusEdgePad, leftPad: root.form.focusLeftPad })
                // The view's expand() signal: the user asks for the panel.
                Connections {
                    target: focus.slot.item
                    ignoreUnknownSignals: true
                    function onExpand() { root.view.openFromActivity() }
                }
            }

            // The countdown, with the playing track when one plays.
            NotchActivity {
                id: countdown
                anchors.fill: parent
                shown: root.form.content === "countdown"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                source: PanelRoutes.source("TimerActivityView")
                inputs: ({ end: root.view.timer ? root.view.timer.end : undefined,
                           info: root.view.nowPlaying && root.view.nowPlaying.info.isPlaying
                                 ? root.view.nowPlaying.info : null,
                           notchWidth: root.w, notchHeight: root.h, timer: root.view.timer })
            }

            // The playing track.
            NotchActivity {
                id: media
                anchors.fill: parent
                shown: root.form.content === "media"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                source: PanelRoutes.source("LiveActivityView")
                inputs: ({ info: root.view.nowPlaying ? root.view.nowPlaying.info : null,
                           waveColor: waveTint.color,
                           style: MediaPage.waveformStyle(root.settings.waveformStyleRaw),
                           showWaveform: root.settings.showWaveform,
                           notchWidth: root.w, sideWidth: root.form.mediaSideWidth, notchHeight: root.h,
                           gap: root.form.mediaGap })
            }

            // The side items.
            NotchActivity {
                id: sides
                anchors.fill: parent
                shown: root.form.content === "sides"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                source: PanelRoutes.source("SidesActivityView")
                inputs: ({ leftItem: root.settings.sideLeft, rightItem: root.settings.sideRight,
                           hasPower: root.view.alerts ? root.view.alerts.hasPower : false,
                           powerPercent: root.view.alerts ? root.view.alerts.powerPercent : 0,
                           powerPlugged: root.view.alerts ? root.view.alerts.powerPlugged : false,
                           calendar: root.view.calendar,
                           stats: root.view.systemStats,
                           waterGoal: root.settings.waterGoal,
                           notchWidth: root.w, closedHeight: root.h })
            }

            // The bottom bar, centred on the panel's lower edge.
            NotchActivity {
                id: bar
                live: false
                width: parent.width
                height: 2 * root.form.barProtrude
                anchors.bottom: parent.bottom
                shown: root.form.hasBar
                source: PanelRoutes.source("BottomRow")
                inputs: ({ controller: root.view.controller, buttons: root.settings.bottomButtons })
                placement: "center"
            }
        }
    }

    function openMenu(at) {
        const menu = menuComponent.createObject(root, { entries: view.menu })
        menu.triggered.connect((id) => view.triggerMenu(id))
        menu.closed.connect(() => menu.destroy())
        menu.openAt(at)
    }

    Component {
        id: menuComponent
        NotchRootViewMenu {}
    }
}
