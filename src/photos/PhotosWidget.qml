import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Photos
import Pebra.Settings

// The photos home widget: one memory of the day with how long ago it was
// and its date, turning every 12 s while shown; a click opens the photos
// page on it. Signed out: the hint and the sign-in pill; no memory: one
// note.
Item {
    id: widget
    property var settings: AppSettings
    // The photo client; the shared one unless given.
    property QtObject drive: PhotoDrive
    // Opens the "photos" page (given by the board).
    property var open: function() {}
    readonly property bool editing: widget.LayoutMeasure.editing
    readonly property PhotosWidgetModel model: memories

    implicitWidth: 240
    implicitHeight: 72

    PhotosWidgetModel {
        id: memories
        drive: widget.drive
        settings: widget.settings
        editing: widget.editing
        shown: widget.visible
    }

    Column {
        objectName: "widgetSignedOut"
        visible: memories.mode === "signedOut"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        WidgetNote {
            width: parent.width
            text: (L10n.revision, L10n.text("photos.hint"))
        }
        WidgetPill {
            objectName: "widgetSignIn"
            title: (L10n.revision, L10n.text("photos.signIn"))
            onClicked: memories.signIn()
        }
    }

    WidgetNote {
        objectName: "widgetNote"
        visible: memories.mode === "note"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: (L10n.revision, memories.noteText)
    }

    Item {
        objectName: "widgetMemory"
        visible: memories.mode === "memory"
        anchors.fill: parent

        Row {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            DriveImage {
                objectName: "memoryImage"
                width: 100
                height: 72
                photo: memories.current
                drive: widget.drive
                pixels: 320
                fill: true
                radius: 10
            }

            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                width: Math.max(0, widget.width - 110)
                Text {
                    objectName: "memoryTitle"
                    width: parent.width
                    text: (L10n.revision, memories.title)
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(12.5)
                    font.weight: Font.DemiBold
                    color: "white"
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: PanelBlocks.pt(12.5) * 0.8
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "memoryDate"
                    width: parent.width
                    text: memories.dateText
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11)
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.55)
                    fontSizeMode: Text.HorizontalFit
                    minimumPointSize: PanelBlocks.pt(11) * 0.8
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
        }

        MouseArea {
            objectName: "memoryButton"
            anchors.fill: parent
            onClicked: {
                memories.choose()
                widget.open()
            }
        }
    }
}
