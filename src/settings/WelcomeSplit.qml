import QtQuick
import QtQuick.Layouts

// The divider between two rows of a card, starting under the rows' text.
Rectangle {
    Layout.fillWidth: true
    Layout.leftMargin: 48
    implicitHeight: 1
    color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.1)
}
