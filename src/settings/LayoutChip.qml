import QtQuick
import Pebra.Notch.Blocks
import Pebra.Settings

// A palette entry of the layout editor: symbol, title and, when checked, a
// checkmark, on a rounded plate; dimmed when used. It can be dragged into
// the miniature or clicked.
Item {
    id: root
    required property LayoutEditor editor
    required property Item space
    property string symbol
    property string title
    property bool used: false
    property bool checked: false
    property var carried: ({})
    signal clicked()

    readonly property color primary: palette.windowText

    implicitHeight: 28
    height: 28
    opacity: used ? 0.45 : 1
    Accessible.role: Accessible.Button
    Accessible.name: title

    Rectangle {
        anchors.fill: parent
        radius: 7
        color: Qt.rgba(root.primary.r, root.primary.g, root.primary.b, 0.07)
    }

    Row {
        x: 7
        width: root.width - 14
        height: root.height
        spacing: 6
        Symbol {
            width: 17
            height: parent.height
            name: root.symbol
            size: 11
            color: root.primary
        }
        Text {
            width: Math.max(0, parent.width - 17 - 6 - (check.visible ? check.width + 6 : 0))
            height: parent.height
            text: root.title
            textFormat: Text.PlainText
            font.pixelSize: 11
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            maximumLineCount: 1
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            color: root.primary
        }
        Symbol {
            id: check
            visible: root.checked
            height: parent.height
            name: "checkmark"
            size: 10
            weight: Font.Bold
            color: palette.highlight
        }
    }

    LayoutDrag {
        editor: root.editor
        space: root.space
        carried: root.carried
    }
    TapHandler {
        onTapped: root.clicked()
    }
}
