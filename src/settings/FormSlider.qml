import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Settings

// A slider between its minimum and maximum labels (caption size, secondary
// style), moving in steps; each move reports moved(value).
RowLayout {
    id: row

    property real value: 0
    property real minimum: 0
    property real maximum: 1
    property real step: 0.05
    property string minimumLabel: ""
    property string maximumLabel: ""
    signal moved(real value)

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    Layout.fillWidth: true
    spacing: 8

    Text {
        visible: row.minimumLabel !== ""
        text: row.minimumLabel
        textFormat: Text.PlainText
        font.pixelSize: 10
        color: row.secondary
    }
    Slider {
        objectName: "slider"
        Layout.fillWidth: true
        from: row.minimum
        to: row.maximum
        stepSize: row.step
        snapMode: Slider.SnapAlways
        value: row.value
        onMoved: row.moved(SettingsForm.stepped(value, row.minimum, row.maximum, row.step))
    }
    Text {
        visible: row.maximumLabel !== ""
        text: row.maximumLabel
        textFormat: Text.PlainText
        font.pixelSize: 10
        color: row.secondary
    }
}
