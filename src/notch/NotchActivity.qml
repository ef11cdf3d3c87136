import QtQuick
import Pebra.Notch.Panel
import Pebra.Notch.Surface

// One form the notch can take, filling the outline: it comes and goes with
// the form's transition and hosts the form's view while it is shown or
// fading out. `live` forms (the closed-notch activities) grow in from 0.85
// at the top with the notch's own spring; the others fade in after 0.07 s.
// Both fade out in 0.1 s.
Item {
    id: act
    property bool shown: false
    property bool live: true
    // The view, a piece of PanelRoutes' table, and the scope its inputs are read over.
    property string piece
    property QtObject scope: null
    property real springResponse: 0.46
    property real springDamping: 0.8
    readonly property alias slot: slot
    // The view fills the form, or sits at the top with paddings at its own
    // height (the measured pages), or in the centre at its own size.
    property string placement: "fill"  // "fill", "top", "center"
    property real padTop: 0
    property real padSide: 0
    readonly property bool active: shown || fadeOut.running
    // A kept form builds its view when first shown and keeps it, hidden,
    // while it is not shown: showing it again builds nothing. What the view
    // samples follows its visibility.
    property bool keep: false
    property bool built: false
    readonly property bool hosting: active || built
    onActiveChanged: {
        if (!keep)
            return
        if (active)
            built = true
        else
            dropFocus()
    }
    // A hidden item keeps the keyboard focus: a kept view gives it up as it
    // goes, as a view that is destroyed does, so no key reaches it while
    // it is not shown.
    function dropFocus() {
        const chain = []
        for (let i = Window.activeFocusItem; i; i = i.parent) {
            chain.push(i)
            if (i === act) {
                for (const c of chain)
                    c.focus = false
                return
            }
        }
    }
    default property alias extra: act.data

    readonly property var easeOut: [0, 0, 0.58, 1, 1, 1]

    opacity: 0
    visible: opacity > 0
    // Whether the outline around the form is still moving.
    property bool outlineMoving: false
    // While a fade runs or the outline still moves (and uncovers more of
    // the form each frame), the content is drawn once into a layer and
    // each frame only blends or copies that.
    layer.enabled: !live && (fadeIn.running || fadeOut.running || (outlineMoving && opacity > 0))
    transformOrigin: Item.Top

    NotchRootViewSlot {
        id: slot
        x: act.placement === "fill" ? 0 : act.placement === "top" ? act.padSide : (act.width - width) / 2
        y: act.placement === "fill" ? 0 : act.placement === "top" ? act.padTop : (act.height - height) / 2
        width: act.placement === "fill" ? act.width : act.placement === "top" ? Math.max(0, act.width - 2 * act.padSide)
                                                                             : implicitWidth
        height: act.placement === "fill" ? act.height : implicitHeight
        piece: act.piece
        scope: act.scope
        source: act.hosting && pieceRoute ? pieceRoute.source : ""
    }

    // The live forms grow in: scale from 0.85 and opacity from 0 together,
    // until the edges stay within half a point and the opacity within half
    // a step of 255.
    SpringValue {
        id: liveIn
        to: 1
        response: act.springResponse
        dampingFraction: act.springDamping
        tolerance: Math.min(0.5 / (0.15 * Math.max(1, Math.hypot(act.width / 2, act.height))), 0.5 / 255)
        onValueChanged: {
            if (running) {
                act.scale = value === 1 ? 1 : 0.85 + 0.15 * value
                act.opacity = value
            }
        }
    }

    SequentialAnimation {
        id: fadeIn
        PropertyAction { target: act; property: "scale"; value: 1 }
        PauseAnimation { duration: 70 }
        NumberAnimation {
            target: act; property: "opacity"; to: 1; duration: 200
            easing.type: Easing.BezierSpline; easing.bezierCurve: act.easeOut
        }
    }

    NumberAnimation {
        id: fadeOut
        target: act; property: "opacity"; to: 0; duration: 100
        easing.type: Easing.BezierSpline; easing.bezierCurve: act.easeOut
    }

    function appear() {
        fadeOut.stop()
        if (live) {
            fadeIn.stop()
            act.scale = 0.85
            act.opacity = 0
            liveIn.start(0)
        } else {
            liveIn.stop()
            opacity = 0
            fadeIn.restart()
        }
    }

    function vanish() {
        liveIn.stop()
        fadeIn.stop()
        fadeOut.restart()
    }

    property bool completed: false
    onShownChanged: if (completed) shown ? appear() : vanish()
    Component.onCompleted: {
        completed = true
        if (shown) {
            opacity = 1
            scale = 1
        }
    }
}
