import QtQuick
import QtQuick.Layouts
import Pebra.Settings

// A segmented picker with its title on the left: one segment per {text,
// value} option (dividers are skipped), the one whose value equals `value`
// filled, none when no option does; a press reports picked(value).
FormRow {
    id: row

    property var options: []
    property var value
    signal picked(var value)

    readonly property int selectedIndex: SettingsForm.optionIndex(options, value)

    Rectangle {
        implicitWidth: segments.implicitWidth + 4
        implicitHeight: 24
        radius: 6
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.08)

        Row {
            id: segments
            x: 2
            y: 2
            spacing: 2
            Repeater {
                model: row.options
                delegate: Rectangle {
                    required property var modelData
                    required property int index
                    visible: !modelData.divider
                    width: visible ? Math.max(44, label.implicitWidth + 20) : 0
                    height: 20
                    radius: 5
                    color: index === row.selectedIndex ? palette.base : "transparent"
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: modelData.divider ? "" : modelData.text
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: index === row.selectedIndex ? Font.DemiBold : Font.Normal
                        color: palette.windowText
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: row.picked(modelData.value)
                    }
                }
            }
        }
    }
}
