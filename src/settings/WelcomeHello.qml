import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Settings

// The first page: the icon, the greeting, the warning of a program run from
// a temporary place, and the language.
ColumnLayout {
    id: page

    required property WelcomeView view

    spacing: 14

    AboutFacts { id: facts }

    Item { Layout.fillHeight: true }
    Image {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: 112
        Layout.preferredHeight: 112
        source: "qrc:/pebra/pebra.svg"
        sourceSize: Qt.size(224, 224)
    }
    Text {
        objectName: "helloTitle"
        Layout.alignment: Qt.AlignHCenter
        text: (L10n.revision, L10n.text("welcome.title"))
        textFormat: Text.PlainText
        font.pixelSize: 28
        font.bold: true
        color: palette.windowText
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 400
        text: (L10n.revision, L10n.text("welcome.hint"))
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: 14
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.6)
    }
    RowLayout {
        objectName: "misplaced"
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: 536
        visible: page.view.misplaced
        spacing: 6
        Symbol {
            name: "exclamationmark.triangle"
            size: 12.5
            color: "#FF9500"
        }
        Text {
            Layout.fillWidth: true
            text: (L10n.revision, L10n.text("welcome.move"))
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pointSize: PanelBlocks.pt(12.5)
            color: "#FF9500"
        }
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        spacing: 8
        Text {
            text: (L10n.revision, L10n.text("settings.language"))
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: palette.windowText
        }
        MenuPicker {
            objectName: "language"
            implicitWidth: 160
            options: (L10n.revision, page.view.languageOptions())
            value: AppSettings.languageOverride
            onPicked: (v) => AppSettings.languageOverride = v
        }
    }
    Item { Layout.fillHeight: true }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: "Pebra " + facts.version
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Qt.rgba(palette.windowText.r, palette.windowText.g, palette.windowText.b, 0.35)
    }
}
