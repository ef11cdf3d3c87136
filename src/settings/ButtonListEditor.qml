import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// One strip of notch buttons as a form section: the title with "Restore
// defaults", the buttons as a reorder list (symbol, action, remove), then
// the add button while the strip is below `maxCount`, else the maximum
// text. It keeps no copy: every change reports write(buttons), the whole
// strip, for the host to store once. `defaults` is evaluated by the host
// afresh, so each restore brings new identities.
FormSection {
    id: editor

    property string title: ""
    property var buttons: []
    property int maxCount: 0
    property var defaults: []
    signal write(var buttons)

    headerRow: Component {
        RowLayout {
            Text {
                text: editor.title
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: palette.windowText
                elide: Text.ElideRight
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "restoreDefaults"
                visible: editor.defaults.length > 0
                flat: true
                text: (L10n.revision, L10n.text("settings.restoreDefault"))
                font.pixelSize: 11
                onClicked: editor.write(editor.defaults)
            }
        }
    }

    ReorderList {
        objectName: "buttonList"
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        visible: editor.buttons.length > 0
        items: editor.buttons
        idKey: "id"
        rowHeight: 38
        onMoved: (items) => editor.write(items)

        row: Component {
            RowLayout {
                id: buttonRow
                property int index: -1
                readonly property var button: index >= 0 && index < editor.buttons.length ? editor.buttons[index] : null
                objectName: "buttonRow"
                visible: button !== null
                spacing: 8

                IconPicker {
                    objectName: "iconPicker"
                    symbol: buttonRow.button ? buttonRow.button.symbol : ""
                    onPicked: (s) => editor.write(ButtonEditing.withSymbol(editor.buttons, buttonRow.index, s))
                }
                ActionEditor {
                    objectName: "actionEditor"
                    Layout.fillWidth: true
                    action: buttonRow.button ? buttonRow.button.action : null
                    onEdited: (a) => editor.write(ButtonEditing.withAction(editor.buttons, buttonRow.index, a))
                }
                Item { Layout.minimumWidth: 4; Layout.fillWidth: true }
                Button {
                    objectName: "remove"
                    flat: true
                    implicitWidth: 28
                    implicitHeight: 26
                    contentItem: Symbol { name: "trash"; size: 13; color: palette.buttonText }
                    onClicked: if (buttonRow.button)
                                   editor.write(ButtonEditing.removing(editor.buttons, buttonRow.button.id))
                }
            }
        }
    }

    Button {
        id: add
        objectName: "addButton"
        visible: ButtonEditing.canAdd(editor.buttons.length, editor.maxCount)
        text: (L10n.revision, ButtonEditing.addLabel(editor.buttons.length, editor.maxCount))
        font.pixelSize: 13
        contentItem: Row {
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "plus"
                size: 12
                color: palette.buttonText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: add.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: palette.buttonText
            }
        }
        onClicked: editor.write(ButtonEditing.adding(editor.buttons))
    }
    Text {
        objectName: "maxReached"
        visible: !ButtonEditing.canAdd(editor.buttons.length, editor.maxCount)
        text: (L10n.revision, ButtonEditing.maxText(editor.maxCount))
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: editor.secondary
    }
}
