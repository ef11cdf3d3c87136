import QtQuick
import QtQuick.Layouts
import Pebra.Notch.Blocks

// The switch of every toggle in the settings and onboarding windows: the
// label, a flexible space, then a 36 × 21 capsule, green when on, the
// primary colour at 18 % when off, with a white 17 pt knob at its trailing
// (on) or leading (off) end, moved by a spring of response 0.2 and damping
// 1. The label is `text`, or a two-line label when `help` is set, or an item
// of one's own in `label`. A press reports toggled(!checked), for the
// owner to write its setting (which `checked` follows); the row is one
// switch for accessibility.
RowLayout {
    id: row

    property bool checked: false
    property string text: ""
    property string help: ""
    property Component label: null
    signal toggled(bool checked)

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    function toggle() {
        row.toggled(!row.checked)
    }

    Layout.fillWidth: true
    spacing: 8

    Accessible.role: Accessible.CheckBox
    Accessible.name: row.text
    Accessible.checkable: true
    Accessible.checked: row.checked
    Accessible.onToggleAction: row.toggle()
    Accessible.onPressAction: row.toggle()

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 2
        Text {
            Layout.fillWidth: true
            visible: row.label === null
            text: row.text
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: palette.windowText
            elide: Text.ElideRight
        }
        Text {
            Layout.fillWidth: true
            visible: row.label === null && row.help !== ""
            text: row.help
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: row.secondary
            wrapMode: Text.WordWrap
        }
        Loader {
            Layout.fillWidth: true
            active: row.label !== null
            visible: active
            sourceComponent: row.label
        }
    }

    // The track is centred on the row by a binding: the row's layout may
    // leave a child where its first, taller pass put it while a wrapped
    // label settles.
    Item {
        id: holder
        implicitWidth: 36
        implicitHeight: 21

        Rectangle {
            id: track
            objectName: "switchTrack"
            y: (row.height - height) / 2 - holder.y
            width: 36
            height: 21
            radius: height / 2
            color: row.checked ? "#34C759"
                               : Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.18)

            Rectangle {
                width: 17
                height: 17
                radius: 8.5
                y: 2
                x: row.checked ? track.width - width - 2 : 2
                color: "white"
                SpringBehavior on x { response: 0.2; dampingFraction: 1.0; epsilon: 0.1 }
            }

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: row.toggle()
            }
        }
    }
}
