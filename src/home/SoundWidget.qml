import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch
import Pebra.Notch.Blocks

// The sound widget: the volume bar of the default output (or the note that
// its volume is set on the device) over the capsule of the output's name,
// whose menu switches the default output. Refreshed at once and then every
// second while shown.
Item {
    id: widget
    property SoundOutput sound: HomeModels.soundOutput
    // The layout editor's previews: no refreshing.
    readonly property bool editing: widget.LayoutMeasure.editing

    readonly property SoundWidgetModel model: logic
    implicitHeight: column.implicitHeight

    SoundWidgetModel {
        id: logic
        sound: widget.sound
        shown: widget.visible
        editing: widget.editing
    }

    Column {
        id: column
        width: parent.width
        spacing: 9

        VolumeSlider {
            objectName: "volumeSlider"
            visible: logic.hasVolume
            width: parent.width
            height: 28
            value: logic.volume
            muted: widget.sound ? widget.sound.muted : false
            onSetLevel: (level) => logic.setLevel(level)
            onToggleMute: logic.toggleMute()
        }

        WidgetNote {
            objectName: "soundFixed"
            visible: !logic.hasVolume
            width: parent.width
            text: (L10n.revision, L10n.text("widget.sound.fixed"))
        }

        Rectangle {
            id: capsule
            objectName: "soundDevice"
            width: label.width + 18
            height: 24
            radius: 12
            color: Qt.rgba(1, 1, 1, 0.1)

            Row {
                id: label
                x: 9
                anchors.verticalCenter: parent.verticalCenter
                spacing: 5
                Text {
                    objectName: "soundDeviceName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Math.max(0, column.width - 18 - label.spacing - chevron.width))
                    text: widget.sound ? widget.sound.name : ""
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11.5)
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.85)
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Symbol {
                    id: chevron
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.up.chevron.down"
                    size: 8
                    weight: Font.Bold
                    color: Qt.rgba(1, 1, 1, 0.85 * 0.6)
                }
            }

            MouseArea {
                anchors.fill: parent
                onPressed: (mouse) => { mouse.accepted = PanelBlocks.capsuleContains(width, height, mouse.x, mouse.y) }
                onClicked: {
                    const menu = menuComponent.createObject(capsule, { entries: logic.menu })
                    menu.triggered.connect((id) => logic.choose(id))
                    menu.visibleChanged.connect(() => { if (!menu.visible) menu.destroy() })
                    menu.openAt(capsule.mapToGlobal(0, capsule.height + 2))
                }
            }
        }
    }

    Component {
        id: menuComponent
        NotchRootViewMenu { objectName: "soundMenu" }
    }
}
