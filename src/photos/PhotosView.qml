import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Photos
import Pebra.Settings

// The "photos" page: the sign-in invitation while signed out; otherwise the
// filter row with the status and the refresh icon above the grid of the
// library by month, and above the grid the viewer's layer while a photo is
// opened (the grid then stays, transparent, keeping its scroll).
Item {
    id: view
    property var settings: AppSettings
    // The photo client; the shared one unless given.
    property QtObject drive: PhotoDrive
    readonly property bool editing: view.LayoutMeasure.editing
    readonly property PhotosPage model: page

    PhotosPage {
        id: page
        drive: view.drive
        settings: view.settings
        editing: view.editing
    }

    Component.onCompleted: if (visible) page.appeared()
    onVisibleChanged: visible ? page.appeared() : page.left()
    Component.onDestruction: page.left()

    // Signed out.
    Column {
        objectName: "photosSignedOut"
        anchors.centerIn: parent
        visible: !view.drive.signedIn
        spacing: 10

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "photo.on.rectangle.angled"
            size: 24
            color: Qt.rgba(1, 1, 1, 0.35)
        }
        Text {
            objectName: "signedOutText"
            anchors.horizontalCenter: parent.horizontalCenter
            text: (L10n.revision, page.signedOutText)
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12.5)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.55)
        }
        WidgetPill {
            objectName: "signInPill"
            anchors.horizontalCenter: parent.horizontalCenter
            title: (L10n.revision, L10n.text("photos.signIn"))
            onClicked: page.signIn()
        }
    }

    // Signed in: the grid below, the viewer's layer above.
    Item {
        anchors.fill: parent
        visible: view.drive.signedIn

        ColumnLayout {
            id: grid
            objectName: "photosGrid"
            anchors.fill: parent
            spacing: 10
            opacity: page.viewing ? 0 : 1
            enabled: !page.viewing
            Accessible.ignored: page.viewing

            RowLayout {
                objectName: "filterRow"
                Layout.fillWidth: true
                Layout.preferredHeight: 26
                spacing: 6

                Repeater {
                    model: [["all", "photos.all"], ["today", "photos.today"], ["favorites", "photos.favorites"]]
                    PanelChip {
                        required property var modelData
                        objectName: "chip_" + modelData[0]
                        title: (L10n.revision, L10n.text(modelData[1]))
                        on: page.filter === modelData[0]
                        onClicked: page.filter = modelData[0]
                    }
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "photosStatus"
                    text: (L10n.revision, page.statusText)
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(11.5)
                    font.weight: Font.Medium
                    color: Qt.rgba(1, 1, 1, 0.5)
                }
                Item {
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    PanelSpinner {
                        objectName: "photosSpinner"
                        anchors.centerIn: parent
                        visible: view.drive.loading
                    }
                    WidgetIcon {
                        objectName: "refreshIcon"
                        anchors.centerIn: parent
                        visible: !view.drive.loading
                        symbol: "arrow.clockwise"
                        size: 12
                        box: 26
                        help: (L10n.revision, L10n.text("photos.refresh"))
                        onClicked: page.refreshNow()
                    }
                }
            }

            ListView {
                id: list
                objectName: "photosList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                visible: page.shownCount > 0
                clip: true
                spacing: 5
                boundsBehavior: Flickable.StopAtBounds
                model: page.rows
                readonly property real cellSide: Math.max(10, (width - 7 * 5) / 8)

                delegate: Item {
                    id: row
                    required property bool header
                    required property string title
                    required property var cells
                    width: ListView.view.width
                    height: header ? headerText.implicitHeight + 4 : list.cellSide

                    Text {
                        id: headerText
                        visible: row.header
                        y: 4
                        text: row.title
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(12)
                        font.weight: Font.DemiBold
                        color: Qt.rgba(1, 1, 1, 0.7)
                    }
                    Row {
                        visible: !row.header
                        spacing: 5
                        Repeater {
                            model: row.header ? [] : row.cells
                            PhotoCell {
                                required property var modelData
                                width: list.cellSide
                                drive: view.drive
                                photo: modelData.photo
                                badges: modelData.badges
                                onClicked: page.open(modelData.photo)
                            }
                        }
                    }
                }

                // A new list keeps the place; a new filter starts at the top.
                property real keptY: 0
                Connections {
                    target: page.rows
                    function onModelAboutToBeReset() { list.keptY = list.contentY }
                    function onModelReset() {
                        list.forceLayout()
                        list.contentY = Math.max(list.originY,
                                                 Math.min(list.keptY, list.originY + list.contentHeight - list.height))
                    }
                }
                Connections {
                    target: page
                    function onScrollReset() { list.positionViewAtBeginning() }
                }
            }

            PanelEmpty {
                objectName: "photosEmpty"
                visible: page.shownCount === 0
                icon: "photo"
                text: (L10n.revision, page.emptyText)
            }
        }

        // The viewer's layer: one viewer while a photo is opened, showing
        // whichever photo that is.
        Loader {
            objectName: "viewerLayer"
            anchors.fill: parent
            active: page.viewing
            visible: page.viewing
            sourceComponent: PhotoPage {
                drive: view.drive
                photo: view.drive.opened
                all: (view.drive.opened, page.shownCount, page.viewerPhotos())
                onGo: (photo) => view.drive.opened = photo
            }
        }
    }
}
