import QtQuick
import QtQuick.Layouts

// One section of a grouped form: an optional header (or a header row of
// one's own in `headerRow`), the rows on a rounded plate, an optional
// footer in the caption size and the secondary style.
ColumnLayout {
    id: section

    property string header: ""
    property string footer: ""
    property Component headerRow: null
    default property alias rows: box.data

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    Layout.fillWidth: true
    spacing: 6

    Loader {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        active: section.headerRow !== null || section.header !== ""
        visible: active
        sourceComponent: section.headerRow !== null ? section.headerRow : plainHeader
    }

    Component {
        id: plainHeader
        Text {
            text: section.header
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: palette.windowText
            elide: Text.ElideRight
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: box.implicitHeight + 16
        radius: 8
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.04)
        border.width: 1
        border.color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.08)
        visible: box.children.length > 0

        ColumnLayout {
            id: box
            x: 12
            y: 8
            width: parent.width - 24
            spacing: 8
        }
    }

    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        visible: section.footer !== ""
        text: section.footer
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: section.secondary
    }
}
