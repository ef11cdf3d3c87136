import QtQuick
import Pebra.Alerts
import Pebra.Notch.Blocks

// The volume or brightness indicator of the closed notch: a liquid bar with
// the level, and the kind's icon at its leading end.
Item {
    id: root
    property string kind: "volume"
    property real value: 0
    property int token: 0
    property bool hasNotch: false
    property real notchHeight: 32

    readonly property real level: HUDLook.level(kind, value)
    readonly property real topPad: HUDLook.topPadding(hasNotch, notchHeight)

    implicitHeight: topPad + 28 + 11

    Item {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 21
        anchors.rightMargin: 21
        anchors.topMargin: root.topPad
        anchors.bottomMargin: 11

        LiquidBar {
            id: bar
            anchors.fill: parent
            level: root.level
            color: HUDLook.fillColor(root.kind)
            token: root.token
            label: HUDLook.percentText(root.kind, root.value)
            labelSize: 13.5
            labelPadding: 12
            property real bounce: 1
            transform: Scale {
                origin.x: bar.width / 2
                origin.y: bar.height / 2
                xScale: 1 + (bar.bounce - 1) * 0.25
                yScale: bar.bounce
            }
            SpringBehavior on level { response: 0.4; dampingFraction: 0.7; epsilon: 0.001 }
            SequentialAnimation {
                id: barBounce
                SpringAnimation {
                    target: bar; property: "bounce"; to: 1.1
                    readonly property var p: Springs.params(0.18, 0.65)
                    spring: p.spring; damping: p.damping; mass: p.mass; epsilon: 0.005
                }
                SpringAnimation {
                    target: bar; property: "bounce"; to: 1.0
                    readonly property var p: Springs.params(0.18, 0.65)
                    spring: p.spring; damping: p.damping; mass: p.mass; epsilon: 0.005
                }
            }
        }

        Symbol {
            id: icon
            x: 12
            width: 24
            anchors.verticalCenter: parent.verticalCenter
            horizontalAlignment: Text.AlignLeft
            name: HUDLook.symbol(root.kind, root.value)
            variableValue: HUDLook.symbolValue(root.kind, root.value)
            size: 14
            weight: Font.DemiBold
            color: HUDLook.iconColor(root.kind, root.value)
            transformOrigin: Item.Center
            SequentialAnimation {
                id: iconBounce
                NumberAnimation { target: icon; property: "scale"; to: 1.25; duration: 110; easing.type: Easing.OutQuad }
                NumberAnimation { target: icon; property: "scale"; to: 1.0; duration: 220; easing.type: Easing.OutBack }
            }
        }
    }

    onTokenChanged: {
        barBounce.restart()
        iconBounce.restart()
    }
}
