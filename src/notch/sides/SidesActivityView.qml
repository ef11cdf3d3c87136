import QtQuick
import Pebra.Home
import Pebra.Monitor
import Pebra.Notch.Sides
import Pebra.Services

// The closed notch's two side items around the camera housing: each in a
// 78-pt area (18 pt outside, 4 pt towards the housing), the housing empty.
Item {
    id: root
    property real notchWidth: 180
    property real closedHeight: 32

    property string leftItem: "none"
    property string rightItem: "none"
    property bool hasPower: false
    property int powerPercent: 0
    property bool powerPlugged: false
    // The agenda (CalendarManager); its items feed the next-event item.
    property CalendarManager calendar: null
    property var agenda: calendar ? calendar.items : []
    property var weatherCelsius: Weather.now !== undefined ? Weather.now.celsius : undefined
    property string weatherSymbol: Weather.now !== undefined ? Weather.now.icon : ""
    // The sampling service (NotchRootView.systemStats).
    property SystemStatsManager stats: null
    // The day's glasses (the shared water log), brought to today whenever
    // the water item comes on screen.
    property WaterLog water: HomeModels.waterLog
    property int waterCount: water ? water.count : 0
    property int waterGoal: 8

    readonly property SidesActivity model: SidesActivity {
        running: root.visible
        left: root.leftItem
        right: root.rightItem
        hasPower: root.hasPower
        powerPercent: root.powerPercent
        powerPlugged: root.powerPlugged
        agenda: root.agenda
        weatherCelsius: root.weatherCelsius
        weatherSymbol: root.weatherSymbol
        stats: root.stats
        waterCount: root.waterCount
        waterGoal: root.waterGoal
        onRefreshWeather: Weather.refreshIfNeeded()
        onRefreshWater: (now) => { if (root.water) root.water.refresh(now) }
    }

    implicitWidth: notchWidth + 156
    implicitHeight: closedHeight

    Row {
        height: root.closedHeight
        Item {
            width: 78; height: parent.height
            SideItemView {
                x: 18 + (78 - 22 - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                look: root.model.leftLook
            }
        }
        Item { width: root.notchWidth; height: parent.height }
        Item {
            width: 78; height: parent.height
            SideItemView {
                x: 4 + (78 - 22 - width) / 2
                anchors.verticalCenter: parent.verticalCenter
                look: root.model.rightLook
            }
        }
    }
}
