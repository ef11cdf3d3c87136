import QtQuick
import Pebra.Monitor

// A label on the left, a value on the right, at least 4 pt apart, with an
// optional dot before the label: the title, legend and fact rows.
//   title:  13 pt semibold, the label in the page's colour, 17 pt tall
//   legend: 12 pt, an 8-pt dot, the label white at 75 %, 15 pt tall
//   fact:   12 pt label white at 75 % (strong: 13 pt semibold in the
//           page's colour), the value semibold in its colour, 15 pt tall
Item {
    id: line
    property var row: ({})
    property color pageColor: "white"
    readonly property string kind: row.kind || "fact"
    readonly property bool strong: kind === "title" || (kind === "fact" && row.strong === true)

    implicitHeight: kind === "title" ? 17 : 15
    height: implicitHeight

    Rectangle {
        id: dot
        visible: line.kind === "legend"
        width: 8
        height: 8
        radius: 4
        anchors.verticalCenter: parent.verticalCenter
        color: line.row.color || "white"
    }
    DetailText {
        id: label
        objectName: "rowLabel"
        x: dot.visible ? 14 : 0
        width: Math.min(implicitWidth, line.width - x - value.implicitWidth - 4)
        height: line.height
        text: line.row.label || ""
        size: line.kind === "title" || line.strong ? 13 : 12
        font.weight: line.strong ? Font.DemiBold : Font.Normal
        color: line.strong ? line.pageColor : Qt.rgba(1, 1, 1, 0.75)
    }
    DetailText {
        id: value
        objectName: "rowValue"
        anchors.right: parent.right
        width: Math.min(implicitWidth, line.width)
        height: line.height
        horizontalAlignment: Text.AlignRight
        text: line.row.value || ""
        size: line.kind === "title" ? 13 : (line.kind === "fact" && line.strong ? 13 : 12)
        font.weight: Font.DemiBold
        color: line.kind === "fact" ? (line.row.color || "white") : "white"
    }
}
