import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Settings

// A pop-up picker with its title on the left: options are {text, value}
// with {divider: true} between groups (SettingsForm). It shows the option
// whose value equals `value`, none when no option does, and reports a pick
// with picked(value) for the owner to write its setting.
FormRow {
    id: row

    property var options: []
    property var value
    property int pickerWidth: 200
    signal picked(var value)

    readonly property int selectedIndex: SettingsForm.optionIndex(options, value)

    ComboBox {
        id: box
        objectName: "picker"
        width: row.pickerWidth
        model: row.options
        textRole: "text"
        currentIndex: row.selectedIndex
        displayText: currentIndex >= 0 && row.options[currentIndex] ? row.options[currentIndex].text : ""
        font.pixelSize: 13

        onActivated: (index) => {
            const o = row.options[index]
            currentIndex = Qt.binding(() => row.selectedIndex)
            if (o && !o.divider) row.picked(o.value)
        }

        delegate: ItemDelegate {
            required property var modelData
            required property int index
            width: box.width
            enabled: !modelData.divider
            height: modelData.divider ? 9 : implicitHeight
            highlighted: box.highlightedIndex === index
            text: modelData.divider ? "" : modelData.text
            font.pixelSize: 13
            contentItem: Item {
                implicitHeight: label.implicitHeight
                Text {
                    id: label
                    visible: !modelData.divider
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.divider ? "" : modelData.text
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: palette.windowText
                    font.weight: index === row.selectedIndex ? Font.DemiBold : Font.Normal
                }
                Rectangle {
                    visible: modelData.divider === true
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.15)
                }
            }
        }
    }
}
