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

    // The outline's animated parameters follow the form together; each
    // motion ends once it stays within half a point of its target.
    readonly property real formWidth: widthSpring.value
    readonly property real formHeight: heightSpring.value
    readonly property real formTopRadius: topRadiusSpring.value
    readonly property real formBottomRadius: bottomRadiusSpring.value
    readonly property real formBarWidth: barWidthSpring.value
    readonly property real formBarHeight: barHeightSpring.value

    component FormSpring: SpringValue {
        animated: root.form.animated
        response: root.form.springResponse
        dampingFraction: root.form.springDamping
    }
    FormSpring { id: widthSpring; to: root.form.panelWidth }
    FormSpring { id: heightSpring; to: root.form.outlineHeight }
    FormSpring { id: topRadiusSpring; to: root.form.topRadius }
    FormSpring { id: bottomRadiusSpring; to: root.form.panelBottomRadius }
    FormSpring { id: barWidthSpring; to: root.form.barWidth }
    FormSpring { id: barHeightSpring; to: root.form.barHeight }
    readonly property bool outlineMoving: widthSpring.running || heightSpring.running || topRadiusSpring.running
                                          || bottomRadiusSpring.running || barWidthSpring.running
                                          || barHeightSpring.running

    // Whether the latest change of form kept the panel open.
    property bool stayedOpen: false
    property bool wasOpen: false
    Connections {
        target: root.form
        function onChanged() {
            root.stayedOpen = root.wasOpen && root.form.isOpen
            root.wasOpen = root.form.isOpen
        }
    }

    // The waveform's colour: the colour settings applied to the artwork's.
    readonly property WaveformTint waveTint: WaveformTint { settings: root.settings; artwork: root.view.artworkColor }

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

    // Where the outline lies: hanging from the top edge in the middle.
    readonly property rect outlineRect: Qt.rect((width - formWidth) / 2, 0, formWidth, formHeight)

    NotchShapeItem {
        id: outline
        objectName: "outline"
        anchors.fill: parent
        outlineRect: root.outlineRect
        shape: NotchShapeItem.OpenPanel
        topRadius: root.formTopRadius
        panelBottomRadius: root.formBottomRadius
        barWidth: root.formBarWidth
        barHeight: root.formBarHeight
        outer: root.form.outer
        inner: root.form.inner
        shapesWindow: true
    }

    // An activity framed to the form's size, centred below the top edge: a
    // shown one takes the size as the form changes, one fading out keeps
    // the size it had. The size does not follow the outline's motion. Its
    // inputs are read over the root: view, form, settings, waveTint.
    component FormActivity: NotchActivity {
        x: (root.width - width) / 2
        scope: root
        outlineMoving: root.outlineMoving
        function takeForm() {
            if (shown) {
                width = root.form.panelWidth
                height = root.form.outlineHeight
            }
        }
        readonly property size formSize: Qt.size(root.form.panelWidth, root.form.outlineHeight)
        onFormSizeChanged: Qt.callLater(takeForm)
        onShownChanged: Qt.callLater(takeForm)
        Component.onCompleted: takeForm()
    }

    // The content over the outline, clipped to the outline's rectangle. In
    // a window whose shape is the outline the window clips it; then it
    // stays still, so nothing in it is drawn again as the outline moves.
    Item {
        id: clipper
        readonly property bool clips: !outline.windowClips
        x: clips ? root.outlineRect.x : 0
        width: clips ? root.outlineRect.width : root.width
        height: clips ? root.outlineRect.height : root.height
        clip: clips

        Item {
            id: layer
            x: -clipper.x
            width: root.width
            height: root.height

            // The drop-actions page.
            FormActivity {
                id: dropActions
                live: false
                shown: root.form.content === "dropActions"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                piece: "DropActionsContent"
                placement: "top"
                padTop: root.form.dropActionsInsets.top
            }

            // The snap page.
            FormActivity {
                id: snapPage
                live: false
                shown: root.form.content === "snap"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                piece: "SnapWindowView"
                placement: "top"
                padTop: root.form.snapInsets.top
                padSide: root.form.snapInsets.leading
            }

            // The open panel.
            FormActivity {
                id: openPanel
                live: false
                keep: true
                shown: root.form.content === "openPanel"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                Loader {
                    anchors.fill: parent
                    active: openPanel.hosting
                    sourceComponent: NotchRootViewPanel {
                        view: root.view
                        onMenuRequested: (at) => root.openMenu(at)
                    }
                }
            }

            // The volume or brightness indicator.
            FormActivity {
                id: hud
                shown: root.form.content === "hud"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                piece: "HUDActivityView"
            }

            // The alert: a tap anywhere on it opens the panel.
            FormActivity {
                id: alert
                shown: root.form.content === "alert"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                piece: "NotchAlertView"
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
            FormActivity {
                id: focus
                shown: root.form.content === "focusTimer"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                piece: "PomodoroActivityView"
                // The view's expand() signal: the user asks for the panel.
                Connections {
                    target: focus.slot.item
                    ignoreUnknownSignals: true
                    function onExpand() { root.view.openFromActivity() }
                }
            }

            // The countdown, with the playing track when one plays.
            FormActivity {
                id: countdown
                shown: root.form.content === "countdown"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                piece: "TimerActivityView"
            }

            // The playing track.
            FormActivity {
                id: media
                shown: root.form.content === "media"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                piece: "LiveActivityView"
            }

            // The side items.
            FormActivity {
                id: sides
                shown: root.form.content === "sides"
                springResponse: root.form.springResponse
                springDamping: root.form.springDamping
                piece: "SidesActivityView"
            }

            // The bottom bar, centred on the panel's lower edge: it comes and
            // goes at the edge of its form (kept while it fades out), and
            // follows the outline's edge while the panel stays open.
            NotchActivity {
                id: bar
                live: false
                keep: true
                property real edge: 0
                function takeEdge() {
                    if (shown)
                        edge = root.form.outlineHeight
                }
                readonly property real formHeight: root.form.outlineHeight
                onFormHeightChanged: Qt.callLater(takeEdge)
                onShownChanged: Qt.callLater(takeEdge)
                Component.onCompleted: takeEdge()
                y: (root.stayedOpen ? root.outlineRect.height : edge) - height
                width: root.width
                height: 2 * root.form.barProtrude
                shown: root.form.hasBar
                piece: "BottomRow"
                scope: root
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
