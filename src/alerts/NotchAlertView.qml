import QtQuick
import QtQuick.Layouts
import Pebra.Alerts
import Pebra.Core
import Pebra.Notch.Blocks

// One alert of the closed notch: on a notched screen the icon and the detail
// as wings beside the camera area with the text below, elsewhere one line;
// a reminder adds its two answer buttons.
Item {
    id: root
    property var alert            // NotchAlert
    property real notchWidth: 180
    property bool hasNotch: false
    property real notchHeight: 32
    signal answer(string kind, bool done)

    readonly property color tint: alert ? alert.tintColor : "white"
    readonly property bool reminder: alert ? alert.hasReminder : false

    implicitWidth: hasNotch ? notchWidth + 184 : flat.implicitWidth
    implicitHeight: stack.implicitHeight

    component AlertIcon: Symbol {
        name: root.alert ? root.alert.icon : ""
        size: 15
        weight: Font.DemiBold
        color: root.tint
    }
    component AlertText: Text {
        text: root.alert ? root.alert.text : ""
        textFormat: Text.PlainText
        font.pointSize: PanelBlocks.pt(12.5)
        font.weight: Font.Medium
        color: "white"
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
    component AlertDetail: Text {
        text: root.alert ? root.alert.detail : ""
        textFormat: Text.PlainText
        font.pointSize: PanelBlocks.pt(12)
        font.weight: Font.DemiBold
        color: root.tint
        maximumLineCount: 1
        wrapMode: Text.NoWrap
    }
    component AnswerButton: PressScaleButton {
        id: button
        property string title
        property bool main: false
        Layout.fillWidth: true
        Layout.preferredHeight: 28
        Layout.alignment: Qt.AlignTop
        hitMask: QtObject {
            function contains(point: point): bool {
                return PanelBlocks.capsuleContains(button.width, button.height, point.x, point.y)
            }
        }
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: button.main ? "white" : Qt.rgba(1, 1, 1, 0.16)
        }
        Text {
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            text: button.title
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            font.weight: Font.DemiBold
            color: button.main ? "black" : "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: PanelBlocks.pt(12) * 0.8
        }
    }

    Column {
        id: stack
        width: root.width
        spacing: 0

        // Notched screen: wings beside the camera, the text below.
        Column {
            id: winged
            visible: root.hasNotch
            anchors.horizontalCenter: parent.horizontalCenter
            width: root.notchWidth + 184
            spacing: 0
            Row {
                height: root.notchHeight
                spacing: 0
                Item {
                    width: 92
                    height: parent.height
                    AlertIcon {
                        anchors.centerIn: parent
                        anchors.horizontalCenterOffset: 5
                    }
                }
                Item {
                    width: root.notchWidth
                    height: parent.height
                }
                Item {
                    width: 92
                    height: parent.height
                    AlertDetail {
                        id: wingDetail
                        x: 8 + Math.max(0, (92 - 26 - width) / 2)
                        width: Math.min(implicitWidth, 92 - 26)
                        anchors.verticalCenter: parent.verticalCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPointSize: PanelBlocks.pt(12) * 0.7
                        horizontalAlignment: Text.AlignHCenter
                    }
                }
            }
            Item {
                width: parent.width
                height: 32
                AlertText {
                    x: 24
                    y: 4
                    width: parent.width - 48
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }

        // Elsewhere: one line.
        Item {
            id: flat
            visible: !root.hasNotch
            width: root.width
            height: root.notchHeight
            implicitWidth: flatRow.implicitWidth + 48
            RowLayout {
                id: flatRow
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                spacing: 10
                AlertIcon {}
                AlertText { Layout.fillWidth: true }
                AlertDetail {}
            }
        }

        // Reminder answers.
        Item {
            visible: root.reminder
            width: parent.width
            height: visible ? 42 : 0
            RowLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                spacing: 8
                AnswerButton {
                    objectName: "answerDone"
                    main: true
                    title: root.reminder ? (L10n.revision, NotchAlertLook.doneTitle(root.alert.reminderRaw)) : ""
                    onClicked: root.answer(root.alert.reminderRaw, true)
                }
                AnswerButton {
                    objectName: "answerLater"
                    title: (L10n.revision, NotchAlertLook.laterTitle())
                    onClicked: root.answer(root.alert.reminderRaw, false)
                }
            }
        }
    }
}
