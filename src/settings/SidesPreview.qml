import QtQuick
import QtQuick.Layouts
import Pebra.Notch.Sides
import Pebra.Notch.Surface
import Pebra.Settings

// The closed notch as it shows the two chosen side items, with their live
// values: a 190-wide, 32-high notch on a black outline, centred in the full
// width, 6 above and below. Nothing without the alert centre.
Item {
    id: preview

    required property PreviewSources sources

    visible: sources !== null && sources.shown
    Layout.fillWidth: true
    implicitHeight: visible ? sides.implicitHeight + 12 : 0

    NotchShapeItem {
        anchors.fill: sides
        shape: NotchShapeItem.OpenPanel
        barWidth: 0
        barHeight: 0
        topRadius: 10
        panelBottomRadius: 10
        outer: 42
        inner: 32
    }

    SidesActivityView {
        id: sides
        objectName: "sidesPreview"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
        visible: preview.visible
        notchWidth: 190
        closedHeight: 32
        leftItem: AppSettings.sideLeft
        rightItem: AppSettings.sideRight
        calendar: preview.sources ? preview.sources.calendar : null
        stats: preview.sources ? preview.sources.stats : null
        hasPower: preview.sources && preview.sources.alerts ? preview.sources.alerts.hasPower : false
        powerPercent: preview.sources && preview.sources.alerts ? preview.sources.alerts.powerPercent : 0
        powerPlugged: preview.sources && preview.sources.alerts ? preview.sources.alerts.powerPlugged : false
    }
}
