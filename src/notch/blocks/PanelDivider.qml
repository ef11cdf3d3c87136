import QtQuick
import QtQuick.Layouts

// A vertical rule between columns: 1 wide, white at 8 %, as tall as the
// space offered.
Rectangle {
    implicitWidth: 1
    width: 1
    height: parent ? parent.height : 0
    color: Qt.rgba(1, 1, 1, 0.08)
    Layout.fillHeight: true
    Layout.preferredWidth: 1
}
