import QtQuick
import QtQuick.Layouts

// A labelled row: the label on the left, the control on the right.
RowLayout {
    id: row

    property string label: ""
    default property alias control: holder.data

    Layout.fillWidth: true
    Layout.minimumHeight: 24
    spacing: 10

    Text {
        Layout.fillWidth: true
        text: row.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        color: palette.windowText
        elide: Text.ElideRight
    }

    Item {
        id: holder
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
