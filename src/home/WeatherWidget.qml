import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Services
import Pebra.Settings

// The weather widget: the chosen place's reading on the face; without a
// place the note and "Choose a city" (the settings on the home page), and
// without a reading "Loading" or "Weather is unavailable". Each showing asks
// the service for a fetch when one is due.
Item {
    id: widget
    property var settings: AppSettings
    property var weather: Weather
    readonly property bool editing: widget.LayoutMeasure.editing
    readonly property WeatherWidgetModel model: look

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    WeatherWidgetModel {
        id: look
        weather: widget.weather
        settings: widget.settings
        editing: widget.editing
        shown: widget.visible
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        WidgetNote {
            objectName: "weatherNote"
            visible: look.state !== "face"
            width: parent.width
            text: (L10n.revision, look.state === "noPlace" ? L10n.text("weather.noCity")
                   : look.state === "failed" ? L10n.text("weather.failed") : L10n.text("weather.loading"))
        }

        WidgetPill {
            objectName: "weatherChoose"
            visible: look.state === "noPlace"
            title: (L10n.revision, L10n.text("weather.choose"))
            onClicked: look.choose()
        }

        WeatherFace {
            objectName: "weatherFace"
            visible: look.state === "face"
            width: parent.width
            now: look.now
            city: look.city
        }
    }
}
