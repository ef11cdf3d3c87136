import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Photos

// The photo server section of the settings: the password field and "Sign in"
// while signed out; the connection, "Sync now" and "Sign out" while signed in;
// a red line for the last problem.
ColumnLayout {
    id: section

    property QtObject drive: null   // PhotoDrive
    property string password: ""    // the field's text, handed over once per attempt

    readonly property bool signedIn: drive ? drive.signedIn : false
    readonly property bool loading: drive ? drive.loading : false
    readonly property string problem: drive ? drive.problem : ""
    readonly property int count: drive ? drive.photoCount : 0

    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)
    readonly property real caption: Math.max(9, Qt.application.font.pointSize - 2)

    spacing: 6

    function submit() {
        PhotosSection.submit(drive, password)
        password = ""
    }

    Component.onCompleted: if (visible) PhotosSection.shown(drive)
    onVisibleChanged: if (visible) PhotosSection.shown(drive)

    Label {
        objectName: "photosHeader"
        text: PhotosSection.header
        font.bold: true
        textFormat: Text.PlainText
    }

    Frame {
        Layout.fillWidth: true

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 6

            RowLayout {
                visible: section.signedIn
                Layout.fillWidth: true

                ColumnLayout {
                    spacing: 2
                    Label {
                        text: (L10n.revision, PhotosSection.text("photos.connected"))
                        textFormat: Text.PlainText
                    }
                    Label {
                        objectName: "photosDetail"
                        text: (L10n.revision, PhotosSection.detail(section.loading, section.count))
                        textFormat: Text.PlainText
                        font.pointSize: section.caption
                        color: section.secondary
                    }
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "photosRefresh"
                    text: (L10n.revision, PhotosSection.text("photos.refresh"))
                    enabled: !section.loading
                    onClicked: section.drive.refresh(true)
                }
                Button {
                    objectName: "photosSignOut"
                    text: (L10n.revision, PhotosSection.text("photos.signOut"))
                    onClicked: section.drive.signOut()
                }
            }

            RowLayout {
                visible: !section.signedIn
                Layout.fillWidth: true

                TextField {
                    id: field
                    objectName: "photosPassword"
                    Layout.fillWidth: true
                    echoMode: TextInput.Password
                    placeholderText: (L10n.revision, PhotosSection.text("photos.password"))
                    text: section.password
                    onTextEdited: section.password = text
                    onAccepted: section.submit()
                }
                Button {
                    objectName: "photosSignIn"
                    text: (L10n.revision, PhotosSection.text("photos.signIn"))
                    enabled: PhotosSection.canSubmit(section.password, section.loading)
                    onClicked: section.submit()
                }
            }

            Label {
                objectName: "photosProblem"
                visible: text !== ""
                Layout.fillWidth: true
                text: (L10n.revision, PhotosSection.problemText(section.problem))
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: section.caption
                color: "#e0443e"
            }
        }
    }

    Label {
        Layout.fillWidth: true
        text: (L10n.revision, PhotosSection.text("photos.privacy"))
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pointSize: section.caption
        color: section.secondary
    }
}
