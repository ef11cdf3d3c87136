import QtQuick
import Pebra.Home
import Pebra.Media
import Pebra.Notch.Blocks

// The closed notch's countdown: the playing track's cover (or a stopwatch)
// left of the notch and the time left on its right, refreshed once a second
// while shown. 74 + notchWidth + 74 wide, as tall as the closed notch.
Item {
    id: root
    // Invalid: no countdown (the view is on its way out).
    property date end
    property var info: null
    property real notchWidth: 180
    property real notchHeight: 32
    // The countdown's clock.
    property QuickTimer timer: HomeModels.quickTimer

    implicitWidth: 74 + notchWidth + 74
    implicitHeight: notchHeight

    CountdownTicker {
        id: ticker
        timer: root.timer
        end: root.end
        shown: root.visible
    }

    Item {
        id: leftBlock
        width: 74
        height: root.notchHeight
        Item {
            x: 10
            width: parent.width - 10
            height: parent.height
            ArtworkView {
                objectName: "activityArtwork"
                visible: root.info !== null && root.info !== undefined
                anchors.centerIn: parent
                width: Math.max(0, root.notchHeight - 12)
                height: width
                radius: 6
                iconSize: 11
                info: root.info
            }
            Symbol {
                objectName: "activityStopwatch"
                visible: root.info === null || root.info === undefined
                anchors.centerIn: parent
                name: "stopwatch"
                size: 15
                weight: Font.DemiBold
                color: Meter.storage
            }
        }
    }

    Item {
        x: 74 + root.notchWidth
        width: 74
        height: root.notchHeight
        Text {
            objectName: "activityTime"
            x: 4
            width: parent.width - 4 - 14
            height: parent.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: ticker.text
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(13.5)
            font.weight: Font.DemiBold
            color: Meter.storage
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPointSize: PanelBlocks.pt(13.5 * 0.8)
        }
    }
}
