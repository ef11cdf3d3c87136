import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A grouped form: its sections one below the other, scrolled when they do
// not fit.
ScrollView {
    id: page

    default property alias sections: column.data
    readonly property color secondary: Qt.rgba(palette.windowText.r, palette.windowText.g,
                                               palette.windowText.b, 0.6)

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        id: column
        x: 20
        width: page.availableWidth - 40
        spacing: 18

        Item { Layout.preferredHeight: 2 }
    }
}
