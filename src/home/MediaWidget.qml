import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Media
import Pebra.Settings

// The media widget: the playing item in the widget's own look with the
// three transport buttons, or "Nothing playing" while the title is empty.
// The buttons send their adapter command and change nothing here: the new
// state arrives with the next report.
Item {
    id: widget
    property NowPlayingManager nowPlaying: null
    property var settings: AppSettings
    // Opens the "media" page (given by the board).
    property var open: function() {}

    readonly property var info: nowPlaying ? nowPlaying.info : null
    readonly property bool hasTitle: MediaPage.infoMap(info).title !== ""

    implicitWidth: 182
    implicitHeight: hasTitle ? 72 : note.implicitHeight

    WidgetNote {
        id: note
        objectName: "mediaNote"
        visible: !widget.hasTitle
        width: widget.width
        text: (L10n.revision, L10n.text("home.music.none"))
    }

    Loader {
        anchors.fill: parent
        active: widget.hasTitle
        sourceComponent: MediaFace {
            objectName: "mediaFace"
            info: widget.info
            style: widget.settings ? widget.settings.mediaWidgetStyle : "classic"
            settings: widget.settings
            onOpen: widget.open()
            onPrevious: widget.nowPlaying.previous()
            onPlayPause: widget.nowPlaying.playPause()
            onNext: widget.nowPlaying.next()
        }
    }
}
