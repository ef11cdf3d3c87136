import QtQuick
import QtQuick.Layouts
import Pebra.Notch.Blocks

// One row of a card: the icon (16, secondary, in 24), the title (13,
// medium) over an optional explanation (11.5, secondary, wrapped), at least
// 12 of space, then the trailing control. 12 of padding left and right, 9
// above and below, at least 44 high.
Item {
    id: line

    property string icon
    property string title
    property string why
    default property alias control: holder.data

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    Layout.fillWidth: true
    implicitHeight: Math.max(44, content.implicitHeight + 18)

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.topMargin: 9
        anchors.bottomMargin: 9
        spacing: 12

        Symbol {
            Layout.preferredWidth: 24
            Layout.alignment: Qt.AlignVCenter
            name: line.icon
            size: 16
            color: line.secondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: line.title
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Medium
                color: palette.windowText
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                visible: line.why !== ""
                text: line.why
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pointSize: PanelBlocks.pt(11.5)
                color: line.secondary
            }
        }
        Item {
            id: holder
            Layout.leftMargin: 0
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
