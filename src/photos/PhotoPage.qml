import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Photos

// The viewer of one item: the toolbar (back, the date line, the note, copy
// or the web, download) above the picture row with the two arrows; a still
// shows large and a click on it closes the viewer, a video plays on its
// stage. go(photo) asks to open another item, go(null) to close.
ColumnLayout {
    id: viewer
    property var photo
    property var all: []
    // The photo client; the shared one unless given.
    property QtObject drive: null
    readonly property PhotoPageModel model: page
    signal go(var photo)

    spacing: 10

    PhotoPageModel {
        id: page
        drive: viewer.drive
        photo: viewer.photo
        all: viewer.all
        onGo: (photo) => viewer.go(photo)
    }

    RowLayout {
        objectName: "viewerToolbar"
        Layout.fillWidth: true
        Layout.fillHeight: false
        Layout.preferredHeight: 26
        spacing: 8

        WidgetPill {
            objectName: "backPill"
            title: (L10n.revision, L10n.text("photos.back"))
            onClicked: page.back()
        }
        Text {
            objectName: "dateLine"
            Layout.fillWidth: true
            text: (L10n.revision, page.dateLine)
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12.5)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.75)
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
        Text {
            id: noteText
            objectName: "viewerNote"
            // Kept while it fades out.
            property string shown
            text: shown
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11.5)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.6)
            visible: opacity > 0
            opacity: page.note !== "" ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 350; easing.type: Easing.InOutQuad } }
            Connections {
                target: page
                function onNoteChanged() { if (page.note !== "") noteText.shown = page.note }
            }
            Component.onCompleted: shown = page.note
        }
        PanelChip {
            objectName: page.video ? "webChip" : "copyChip"
            title: (L10n.revision, L10n.text(page.video ? "photos.web" : "photos.copy"))
            onClicked: page.video ? page.openWeb() : page.copy()
        }
        PanelChip {
            objectName: "saveChip"
            title: (L10n.revision, L10n.text(page.saving ? "photos.saving" : "photos.save"))
            enabled: !page.saving
            onClicked: page.save()
        }
    }

    RowLayout {
        objectName: "pictureRow"
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 10

        WidgetIcon {
            objectName: "previousArrow"
            symbol: "chevron.left"
            size: 15
            box: 34
            help: (L10n.revision, L10n.text("photos.previous"))
            opacity: page.hasPrevious ? 1 : 0.2
            onClicked: page.step(-1)
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Component {
                id: pictureLayers
                // The 240 px placeholder under the large image.
                Item {
                    DriveImage {
                        objectName: "viewerPlaceholder"
                        anchors.fill: parent
                        drive: viewer.drive
                        photo: viewer.photo
                        pixels: 240
                        fill: false
                        radius: 10
                        opacity: page.hasLarge ? 0 : 1
                    }
                    RoundedImage {
                        objectName: "viewerLarge"
                        anchors.fill: parent
                        visible: page.hasLarge
                        image: page.large
                        fill: false
                        radius: 10
                    }
                }
            }

            Loader {
                objectName: "stillPicture"
                anchors.fill: parent
                active: !page.video
                sourceComponent: pictureLayers
                MouseArea {
                    anchors.fill: parent
                    Accessible.role: Accessible.Button
                    Accessible.name: (L10n.revision, L10n.text("photos.back"))
                    onClicked: page.back()
                }
            }

            VideoStage {
                objectName: "videoStage"
                anchors.fill: parent
                visible: page.video
                drive: viewer.drive
                photo: page.video ? viewer.photo : undefined
                poster: pictureLayers
            }
        }

        WidgetIcon {
            objectName: "nextArrow"
            symbol: "chevron.right"
            size: 15
            box: 34
            help: (L10n.revision, L10n.text("photos.next"))
            opacity: page.hasNext ? 1 : 0.2
            onClicked: page.step(1)
        }
    }
}
