import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Settings

// A widget's card on the layout editor's board and in its drag ghost: the
// widget's title above its live body, whose actions do nothing here. Takes
// no clicks.
Item {
    id: root
    property string kind
    property string icon
    property string title
    property var settings
    property var sources

    enabled: false

    PanelTitle {
        id: heading
        width: root.width
        icon: root.icon
        text: root.title
    }

    Loader {
        objectName: "cardBody"
        y: heading.height + 8
        width: root.width
        height: Math.max(0, root.height - y)
        active: root.kind !== "" && root.kind !== "none"
        sourceComponent: WidgetBody {
            kind: root.kind
            settings: root.settings
            sources: root.sources
        }
    }
}
