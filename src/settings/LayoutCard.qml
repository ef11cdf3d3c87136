import QtQuick
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// A widget's card on the layout editor's board and in its drag ghost: the
// widget's title above its body. Takes no clicks.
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
}
