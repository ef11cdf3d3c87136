import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks

// A reading: the symbol beside the temperature in its warmth colour and the
// condition; under them the place, the day's low, the bar with a dot where
// the temperature lies, and the high. Fahrenheit with the US measurement
// system, the colours always from the Celsius value.
Item {
    id: face
    property var now
    property string city

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: parent.width
        spacing: 8

        Row {
            spacing: 11
            Item {
                width: 42
                height: Math.max(symbol.height, temperature.height)
                WeatherIcon {
                    id: symbol
                    objectName: "weatherIcon"
                    anchors.centerIn: parent
                    now: face.now
                    size: 29
                }
            }
            Column {
                id: temperature
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "weatherDegrees"
                    text: face.now ? WeatherLook.degrees(face.now.celsius) : ""
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(25)
                    font.weight: Font.Bold
                    color: face.now ? WeatherLook.warmth(face.now.celsius) : "white"
                }
                Text {
                    objectName: "weatherCondition"
                    width: Math.max(0, column.width - 42 - 11)
                    text: (L10n.revision, face.now ? face.now.text : "")
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.7)
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(cityText.implicitHeight, 7)

            Text {
                id: cityText
                objectName: "weatherCity"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.max(0, parent.width - range.width - 4 - 6)
                text: face.city
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(11)
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.6)
                maximumLineCount: 1
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }

            Row {
                id: range
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    objectName: "weatherLow"
                    anchors.verticalCenter: parent.verticalCenter
                    text: face.now ? WeatherLook.degrees(face.now.low) : ""
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    font.weight: Font.Medium
                    color: face.now ? WeatherLook.warmth(face.now.low) : "white"
                }
                Item {
                    objectName: "weatherBar"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 7
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 44
                        height: 4
                        radius: 2
                        color: Qt.rgba(1, 1, 1, 0.18)
                    }
                    Rectangle {
                        objectName: "weatherDot"
                        x: face.now ? WeatherLook.dotOffset(face.now.celsius, face.now.low, face.now.high) : 0
                        width: 7
                        height: 7
                        radius: 3.5
                        color: face.now ? WeatherLook.warmth(face.now.celsius) : "white"
                    }
                }
                Text {
                    objectName: "weatherHigh"
                    anchors.verticalCenter: parent.verticalCenter
                    text: face.now ? WeatherLook.degrees(face.now.high) : ""
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    font.weight: Font.Medium
                    color: face.now ? WeatherLook.warmth(face.now.high) : "white"
                }
            }
        }
    }
}
