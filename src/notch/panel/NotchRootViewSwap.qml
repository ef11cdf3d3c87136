import QtQuick

// Shows one view per key and cross-fades when the key changes: the old view
// fades out in 0.08 s and goes, the new one fades in over 0.2 s after
// 0.1 s. `delegate` makes the view; it is created with `swapKey` set and
// fills the swap.
Item {
    id: swap
    property var key
    property Component delegate: null
    property Item current: null

    readonly property var easeOut: [0, 0, 0.58, 1, 1, 1]

    Component {
        id: fader
        Item {
            id: holder
            property var swapKey
            property Item view: null
            anchors.fill: parent
            opacity: 0

            SequentialAnimation {
                id: fadeIn
                PauseAnimation { duration: 100 }
                NumberAnimation {
                    target: holder; property: "opacity"; to: 1; duration: 200
                    easing.type: Easing.BezierSpline; easing.bezierCurve: swap.easeOut
                }
            }
            SequentialAnimation {
                id: fadeOut
                NumberAnimation {
                    target: holder; property: "opacity"; to: 0; duration: 80
                    easing.type: Easing.BezierSpline; easing.bezierCurve: swap.easeOut
                }
                ScriptAction { script: holder.destroy() }
            }
            function appear(animated) {
                if (animated)
                    fadeIn.start()
                else
                    opacity = 1
            }
            function vanish() {
                fadeIn.stop()
                fadeOut.start()
            }
        }
    }

    function show(animated) {
        if (current && current.swapKey === key)
            return
        if (current)
            current.vanish()
        current = null
        if (!delegate)
            return
        const holder = fader.createObject(swap, { swapKey: key })
        const view = delegate.createObject(holder, { swapKey: key })
        if (view) {
            view.anchors.fill = holder
            holder.view = view
        }
        current = holder
        holder.appear(animated)
    }

    property bool completed: false
    onKeyChanged: if (completed) show(true)
    onDelegateChanged: {
        if (!completed)
            return
        if (current)
            current.destroy()
        current = null
        show(false)
    }
    Component.onCompleted: {
        completed = true
        show(false)
    }
}
