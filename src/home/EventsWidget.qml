import QtQuick
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Services

// The agenda widget: the next two entries of today and tomorrow, each with
// its calendar's dot, title, time label and, for an online meeting, a Join
// pill. Without access: the ask prompt with its pill, or the denied note
// (whose pill has nothing to open on this desktop). It reloads the agenda
// each time it is shown.
Item {
    id: widget
    property CalendarManager calendar
    readonly property bool editing: widget.LayoutMeasure.editing
    readonly property EventsWidgetModel model: events

    implicitWidth: 240
    implicitHeight: column.implicitHeight

    EventsWidgetModel {
        id: events
        calendar: widget.calendar
        editing: widget.editing
        shown: widget.visible
    }

    Column {
        id: column
        width: parent.width
        spacing: 8

        WidgetNote {
            objectName: "eventsNote"
            visible: events.access !== "granted" || events.rows.length === 0
            width: parent.width
            text: (L10n.revision, events.access === "notAsked" ? L10n.text("widget.events.ask")
                   : events.access === "denied" ? L10n.text("home.calendar.denied")
                   : L10n.text("home.calendar.empty"))
        }

        WidgetPill {
            objectName: "eventsAllow"
            visible: events.access === "notAsked"
            title: (L10n.revision, L10n.text("home.calendar.allow"))
            onClicked: events.requestAccess()
        }

        WidgetPill {
            objectName: "eventsSettings"
            visible: events.access === "denied"
            title: (L10n.revision, L10n.text("home.calendar.settings"))
        }

        Repeater {
            model: events.rows
            delegate: Item {
                id: row
                required property var modelData
                required property int index
                objectName: "eventRow." + index
                width: column.width
                height: 30

                Rectangle {
                    objectName: "eventDot"
                    width: 7
                    height: 7
                    radius: 3.5
                    anchors.verticalCenter: parent.verticalCenter
                    color: row.modelData.color
                }

                Column {
                    x: 7 + 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, row.width - x - (join.visible ? join.width + 8 : 0) - 2)
                    Text {
                        objectName: "eventTitle"
                        width: parent.width
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(12)
                        font.weight: Font.DemiBold
                        color: "white"
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }
                    Text {
                        objectName: "eventTime"
                        width: parent.width
                        text: row.modelData.time
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(10.5)
                        color: Qt.rgba(1, 1, 1, 0.5)
                        maximumLineCount: 1
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                    }
                }

                WidgetPill {
                    id: join
                    objectName: "eventJoin"
                    visible: row.modelData.link !== ""
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    title: (L10n.revision, L10n.text("home.join"))
                    onClicked: events.join(row.modelData.link)
                }
            }
        }
    }
}
