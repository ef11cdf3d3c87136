import QtQuick
import Pebra.Media
import Pebra.Notch.Blocks

// Where the playing audio comes from: the application's icon (16 × 16) and
// name on a capsule white at 12 %. `nowPlaying` is the now-playing manager
// (its info.source is the application's identifier, which SourceApp
// resolves from the installed desktop entries). Without an icon the badge
// shows nothing and takes no space.
Item {
    id: root
    property var nowPlaying: null

    readonly property string source: nowPlaying && nowPlaying.info && nowPlaying.info.source
                                     ? String(nowPlaying.info.source) : ""
    readonly property var app: SourceApp.info(source)
    readonly property string iconUrl: app && app.icon ? String(app.icon) : ""
    readonly property bool shown: iconUrl !== ""

    visible: shown
    implicitWidth: shown ? content.implicitWidth + 2 * 10 : 0
    implicitHeight: shown ? content.implicitHeight + 2 * 5 : 0
    width: implicitWidth
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Qt.rgba(1, 1, 1, 0.12)
        visible: root.shown
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 6
        visible: root.shown

        Image {
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            sourceSize.width: 32
            sourceSize.height: 32
            fillMode: Image.Stretch
            smooth: true
            source: root.iconUrl
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.app && root.app.name ? String(root.app.name) : ""
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            font.weight: Font.DemiBold
            color: "white"
        }
    }
}
