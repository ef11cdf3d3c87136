import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Services
import Pebra.Settings

// The toggles widget: a rounded switch per toggle the desktop offers (black
// symbol on white while on), and under them the name of the switch under
// the pointer or the hint. The keyboard switch runs the board's lock action
// and is never on. Each showing reads the toggles' states again.
Item {
    id: widget
    property var toggles: QuickToggles
    // Closes the panel, then locks the keyboard (the board's action).
    property var lockKeyboard: function() {}
    readonly property bool editing: widget.LayoutMeasure.editing
    readonly property TogglesWidgetModel model: look

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    TogglesWidgetModel {
        id: look
        toggles: widget.toggles
        editing: widget.editing
        shown: widget.visible
    }

    Column {
        id: column
        width: parent.width
        spacing: 6

        Row {
            spacing: 3
            Repeater {
                // Keyed: a switch keeps its delegate, and its hover, when
                // its state changes.
                model: ReorderModel {
                    idKey: "toggle"
                    items: look.switches
                }
                delegate: PressScaleButton {
                    id: control
                    required property var item
                    readonly property var modelData: item
                    readonly property bool pointed: look.hovered === modelData.toggle
                    objectName: "toggle." + modelData.toggle
                    width: 27
                    height: 34
                    Accessible.role: Accessible.Button
                    Accessible.name: (L10n.revision, modelData.title)
                    onHoveringChanged: look.hover(modelData.toggle, hovering)
                    onClicked: {
                        if (look.press(modelData.toggle) && widget.lockKeyboard) widget.lockKeyboard()
                    }
                    Rectangle {
                        objectName: "toggleFill"
                        anchors.fill: parent
                        radius: 8
                        color: Qt.rgba(1, 1, 1, look.fillOpacity(control.modelData.on, control.pointed))
                    }
                    Symbol {
                        anchors.fill: parent
                        name: control.modelData.symbol
                        size: 13
                        weight: Font.DemiBold
                        color: control.modelData.on ? "black" : Qt.rgba(1, 1, 1, 0.8)
                    }
                }
            }
        }

        Text {
            objectName: "togglesCaption"
            width: parent.width
            text: (L10n.revision, look.caption)
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            color: Qt.rgba(1, 1, 1, look.captionOpacity)
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
    }
}
