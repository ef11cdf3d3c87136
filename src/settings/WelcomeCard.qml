import QtQuick
import QtQuick.Layouts

// The onboarding's card of rows: the primary colour at 4.5 % in a rounded
// rectangle of radius 10, stroked inside at 8 %.
Rectangle {
    id: card

    default property alias rows: column.data

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight
    radius: 10
    color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.045)
    border.width: 1
    border.color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.08)

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 0
    }
}
