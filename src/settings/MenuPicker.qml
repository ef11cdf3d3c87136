import QtQuick
import QtQuick.Controls
import Pebra.Settings

// A pop-up menu without a title: options are {text, value} with
// {divider: true} between groups (SettingsForm). It shows the option whose
// value equals `value`, none when no option does, and reports a pick with
// picked(value) for the owner to write.
ComboBox {
    id: box

    property var options: []
    property var value
    // The open menu may be wider than the control, so no entry is cut.
    property real menuWidth: width
    signal picked(var value)

    readonly property int selectedIndex: SettingsForm.optionIndex(options, value)

    model: options
    textRole: "text"
    currentIndex: selectedIndex
    // From the value, not the current index: a new list of options (the
    // language changed) resets the index without re-reading the value.
    displayText: selectedIndex >= 0 && options[selectedIndex] ? options[selectedIndex].text : ""
    onModelChanged: currentIndex = Qt.binding(() => box.selectedIndex)
    font.pixelSize: 13
    Component.onCompleted: popup.width = Qt.binding(() => Math.max(box.width, box.menuWidth))

    onActivated: (index) => {
        const o = box.options[index]
        currentIndex = Qt.binding(() => box.selectedIndex)
        if (o && !o.divider) box.picked(o.value)
    }

    delegate: ItemDelegate {
        required property var modelData
        required property int index
        width: box.popup.width
        enabled: !modelData.divider
        height: modelData.divider ? 9 : implicitHeight
        highlighted: box.highlightedIndex === index
        text: modelData.divider ? "" : modelData.text
        font.pixelSize: 13
        contentItem: Item {
            implicitHeight: label.implicitHeight
            Text {
                id: label
                font.pixelSize: 13
                visible: !modelData.divider
                anchors.verticalCenter: parent.verticalCenter
                text: modelData.divider ? "" : modelData.text
                textFormat: Text.PlainText
                color: palette.windowText
                font.weight: index === box.selectedIndex ? Font.DemiBold : Font.Normal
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
