import QtQuick
import QtQuick.Layouts

// A page heading: the title in 22 bold over the subtitle in 13, secondary,
// wrapped; 16 below.
ColumnLayout {
    id: heading

    property string title
    property string subtitle

    Layout.fillWidth: true
    Layout.bottomMargin: 16
    spacing: 5

    Text {
        text: heading.title
        textFormat: Text.PlainText
        font.pixelSize: 22
        font.bold: true
        color: palette.windowText
    }
    Text {
        Layout.fillWidth: true
        text: heading.subtitle
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 13
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.6)
    }
}
