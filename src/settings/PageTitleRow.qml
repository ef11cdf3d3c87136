import QtQuick
import Pebra.Core
import Pebra.Settings

// The title of a page id in a page picker: the page's own title for a
// panel page, else the id capitalized (SettingsForm.pageTitle).
Text {
    property string pageId: ""
    text: (L10n.revision, SettingsForm.pageTitle(pageId))
    textFormat: Text.PlainText
    font.pixelSize: 13
    color: palette.windowText
}
