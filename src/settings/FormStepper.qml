import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Settings

// A stepper with its title on the left: the value's text, then − and +,
// which report edited(value) one step down or up, kept within
// [minimum, maximum].
FormRow {
    id: row

    property real value: 0
    property real minimum: 0
    property real maximum: 100
    property real step: 1
    property string valueText: String(value)
    // The value's text in monospaced digits and the secondary style.
    property bool monospacedValue: false
    signal edited(real value)

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    Row {
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.valueText
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.family: row.monospacedValue ? "monospace" : Qt.application.font.family
            color: row.monospacedValue ? row.secondary : palette.windowText
        }
        Row {
            spacing: 0
            Button {
                objectName: "stepDown"
                width: 26
                height: 22
                text: "\u2212"
                enabled: row.value > row.minimum
                onClicked: row.edited(SettingsForm.stepped(row.value - row.step, row.minimum, row.maximum, row.step))
            }
            Button {
                objectName: "stepUp"
                width: 26
                height: 22
                text: "+"
                enabled: row.value < row.maximum
                onClicked: row.edited(SettingsForm.stepped(row.value + row.step, row.minimum, row.maximum, row.step))
            }
        }
    }
}
