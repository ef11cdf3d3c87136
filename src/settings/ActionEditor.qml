import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings

// What a button does: the kind menu (110 wide), then for "Open panel" the
// page menu (140 wide), for "Open app" and "Open URL" a text field that
// reports every keystroke. The kind shown always comes from `action` (its
// JSON form); a change reports edited(action) for the owner to write.
RowLayout {
    id: editor

    property var action: null
    signal edited(var action)

    readonly property string kind: ButtonEditing.kindOf(action)

    spacing: 6

    MenuPicker {
        objectName: "kindMenu"
        Layout.preferredWidth: ButtonEditing.kindMenuWidth
        leftPadding: 6
        font.pixelSize: 11
        menuWidth: 150
        options: (L10n.revision, ButtonEditing.kindOptions())
        value: editor.kind
        onPicked: (k) => {
            const a = ButtonEditing.settingKind(editor.action, k)
            if (a !== undefined) editor.edited(a)
        }
    }

    MenuPicker {
        objectName: "pageMenu"
        visible: editor.kind === "openView"
        Layout.preferredWidth: ButtonEditing.pageMenuWidth
        options: (L10n.revision, SettingsForm.pageOptions())
        value: ButtonEditing.shownPage(editor.action)
        onPicked: (page) => {
            const a = ButtonEditing.settingParam(editor.action, page)
            if (a !== undefined) editor.edited(a)
        }
    }

    TextField {
        objectName: "payloadField"
        visible: editor.kind === "launchApp" || editor.kind === "openURL"
        Layout.fillWidth: true
        font.pixelSize: 13
        text: ButtonEditing.payload(editor.action)
        placeholderText: ButtonEditing.prompt(editor.kind)
        onTextEdited: {
            const a = ButtonEditing.settingParam(editor.action, text)
            if (a !== undefined) editor.edited(a)
        }
    }
}
