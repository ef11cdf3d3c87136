import QtQuick

// A palette's heading in the layout editor: 12 pt semibold, 6 pt of space
// above.
Item {
    property alias text: label.text
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight + 6
    Text {
        id: label
        y: 6
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: palette.windowText
    }
}
