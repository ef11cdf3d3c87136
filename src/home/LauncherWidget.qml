import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Settings

// The launcher widget: the chosen applications' icons, four to a row of
// 34-pt cells; a press starts one and lets the panel close. With none
// chosen, "Choose apps" opens the settings on the home page.
Item {
    id: widget
    property var settings: AppSettings
    // Closes the panel unless it is pinned (the board's launched action).
    property var launched: function() {}
    readonly property bool editing: widget.LayoutMeasure.editing
    readonly property LauncherWidgetModel model: launcher

    implicitWidth: 240
    implicitHeight: launcher.apps.length === 0 ? choose.height : grid.implicitHeight

    LauncherWidgetModel {
        id: launcher
        settings: widget.settings
        editing: widget.editing
    }

    WidgetPill {
        id: choose
        objectName: "launcherChoose"
        visible: launcher.apps.length === 0
        title: (L10n.revision, L10n.text("widget.launcher.choose"))
        onClicked: launcher.choose()
    }

    Grid {
        id: grid
        objectName: "launcherGrid"
        visible: launcher.apps.length > 0
        columns: 4
        columnSpacing: 10
        rowSpacing: 4
        Repeater {
            model: launcher.apps
            delegate: PressScaleButton {
                id: cell
                required property var modelData
                required property int index
                objectName: "launcherApp." + index
                width: 34
                height: 34
                Accessible.role: Accessible.Button
                Accessible.name: modelData.name
                onClicked: {
                    if (widget.editing) return
                    launcher.launch(modelData.path)
                    if (widget.launched) widget.launched()
                }
                Image {
                    anchors.fill: parent
                    source: cell.modelData.icon
                    sourceSize: Qt.size(68, 68)
                    fillMode: Image.PreserveAspectFit
                    smooth: true
                    mipmap: true
                }
            }
        }
    }
}
