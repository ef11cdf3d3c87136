import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Settings

// The About tab: the icon, name and version with the project address, the
// support section, and the licences row. Without a project address its
// button, the copy button and the links are left out.
FormPage {
    id: page

    readonly property bool hasAddress: facts.address !== ""

    AboutFacts { id: facts }

    FormSection {
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 4
            Layout.bottomMargin: 4
            spacing: 14
            Image {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                source: "qrc:/pebra/pebra.svg"
                sourceSize: Qt.size(112, 112)
                smooth: true
            }
            Column {
                spacing: 3
                Text {
                    text: "Pebra"
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.bold: true
                    color: palette.windowText
                }
                Text {
                    objectName: "aboutVersion"
                    text: (L10n.revision, facts.versionText())
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: page.secondary
                }
                Text {
                    text: facts.credits()
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: page.secondary
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "aboutAddress"
                visible: page.hasAddress
                text: facts.address
                flat: true
                onClicked: facts.openAddress()
            }
        }
    }

    FormSection {
        header: (L10n.revision, L10n.text("about.support"))
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            Layout.bottomMargin: 6
            spacing: 14
            Text {
                Layout.fillWidth: true
                text: (L10n.revision, L10n.text("about.support.text"))
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 13
                color: palette.windowText
            }
            Column {
                visible: page.hasAddress
                spacing: 6
                Text {
                    text: (L10n.revision, L10n.text("about.bank"))
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: page.secondary
                }
                Button {
                    objectName: "aboutCopy"
                    text: (L10n.revision, facts.copied, facts.copyTitle())
                    onClicked: facts.copyAddress()
                }
            }
        }
    }

    FormSection {
        FormRow {
            label: (L10n.revision, L10n.text("about.licenses"))
            Button {
                objectName: "aboutLicenses"
                text: (L10n.revision, L10n.text("about.open"))
                onClicked: facts.openLicenses()
            }
        }
    }
}
