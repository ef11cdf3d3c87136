import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings

// The onboarding's content: the page of the current step above the footer
// (page dots, Back, Continue or Start), padded 32 left and right, 44 above
// and 22 below. Steps change at once.
Item {
    id: frame

    required property WelcomeView view
    readonly property color primary: palette.windowText

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        anchors.topMargin: 44
        anchors.bottomMargin: 22
        spacing: 0

        Loader {
            id: page
            objectName: "page"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: [hello, basics, access, practice][frame.view.step]
        }

        Item {
            objectName: "footer"
            Layout.fillWidth: true
            Layout.topMargin: 16
            implicitHeight: 30

            Row {
                objectName: "dots"
                anchors.centerIn: parent
                spacing: 6
                Accessible.ignored: true
                Repeater {
                    model: frame.view.dots
                    delegate: Rectangle {
                        required property var modelData
                        width: 6
                        height: 6
                        radius: 3
                        color: Qt.rgba(frame.primary.r, frame.primary.g, frame.primary.b, modelData)
                    }
                }
            }

            RowLayout {
                anchors.fill: parent
                Button {
                    objectName: "back"
                    visible: frame.view.hasBack
                    text: (L10n.revision, L10n.text("photos.back"))
                    onClicked: frame.view.back()
                }
                Item { Layout.fillWidth: true }
                WelcomeMainButton {
                    objectName: "primary"
                    title: frame.view.primaryTitle
                    onClicked: frame.view.primary()
                }
            }
        }
    }

    Component {
        id: hello
        WelcomeHello { view: frame.view }
    }
    Component {
        id: basics
        WelcomeBasics { view: frame.view }
    }
    Component {
        id: access
        WelcomeAccess { view: frame.view }
    }
    Component {
        id: practice
        WelcomePractice { view: frame.view }
    }
}
