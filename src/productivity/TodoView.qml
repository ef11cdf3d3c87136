import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Productivity

// The tasks page: the filter sidebar with counts beside the filtered list,
// or, while a task is open, its detail editor. The page's state and every
// decision live in TodoPage and its TodoEditor.
Item {
    id: view
    property TodoManager todo: null
    property var parts: ["All", "Active", "Done", "Trash"]
    property string start: "Active"
    property bool byDue: false

    readonly property TodoPage page: pageModel
    readonly property TodoEditor editor: pageModel.editor

    function t(key) { return L10n.revision, L10n.text(key) }

    TodoPage {
        id: pageModel
        todo: view.todo
        parts: view.parts
        start: view.start
        byDue: view.byDue
    }

    // A labelled on/off switch: a click flips, then saves (in the editor).
    component TaskSwitch: RowLayout {
        id: sw
        property string label
        property bool on: false
        signal flipped()
        spacing: 8
        Text {
            text: sw.label
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            color: Qt.rgba(1, 1, 1, 0.8)
        }
        Item { Layout.fillWidth: true }
        Item {
            objectName: "track"
            implicitWidth: 38
            implicitHeight: 22
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: sw.on ? "#34c759" : Qt.rgba(1, 1, 1, 0.18)
            }
            Rectangle {
                width: 18
                height: 18
                radius: 9
                y: 2
                x: sw.on ? parent.width - width - 2 : 2
                color: "white"
                Behavior on x { SpringAnimation { spring: 9.9; damping: 1; epsilon: 0.25 } }
            }
            TapHandler { onTapped: sw.flipped() }
        }
    }

    // The due-date or reminder section of the editor.
    component DateSection: ColumnLayout {
        id: section
        property string icon
        property string title
        property string switchLabel
        property string offText
        property bool has: false
        property string dateText
        property string timeText
        property InlineCalendar calendar: null
        signal flipped()
        spacing: 7
        Layout.fillWidth: true

        PanelTitle {
            Layout.fillWidth: true
            icon: section.icon
            text: section.title
        }
        ColumnLayout {
            visible: view.editor.editing
            spacing: 10
            Layout.fillWidth: true
            TaskSwitch {
                objectName: section.objectName + "Switch"
                Layout.fillWidth: true
                label: section.switchLabel
                on: section.has
                onFlipped: section.flipped()
            }
            InlineCalendarView {
                objectName: section.objectName + "Picker"
                visible: section.has
                Layout.fillWidth: true
                calendar: section.calendar
            }
        }
        Text {
            visible: !view.editor.editing && section.has
            text: section.dateText
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(15)
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            visible: !view.editor.editing && section.has
            text: section.timeText
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            color: Qt.rgba(1, 1, 1, 0.45)
        }
        Text {
            objectName: section.objectName + "Off"
            visible: !view.editor.editing && !section.has
            text: section.offText
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(15)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.35)
        }
    }

    // The list page.
    RowLayout {
        objectName: "listPage"
        anchors.fill: parent
        visible: !pageModel.showsDetail
        spacing: 18

        ColumnLayout {
            objectName: "sidebar"
            Layout.preferredWidth: 180
            Layout.maximumWidth: 180
            Layout.fillHeight: true
            spacing: 2
            Repeater {
                model: pageModel.filters
                PanelRow {
                    id: sideRow
                    required property string modelData
                    required property int index
                    readonly property var info: pageModel.sidebar[index] || ({})
                    objectName: "filter" + modelData
                    Layout.fillWidth: true
                    Layout.preferredHeight: 36
                    selected: info.selected === true
                    onClicked: pageModel.chooseFilter(modelData)
                    Component.onCompleted: PanelBlocks.markPart(sideRow, modelData)
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 10
                        anchors.rightMargin: 10
                        spacing: 10
                        Symbol {
                            Layout.preferredWidth: 20
                            name: sideRow.info.icon || ""
                            size: 13
                            color: Qt.rgba(1, 1, 1, sideRow.selected ? 1 : 0.7)
                        }
                        Text {
                            text: view.t(sideRow.info.titleKey || "")
                            textFormat: Text.PlainText
                            font.pointSize: PanelBlocks.pt(13)
                            font.weight: Font.Medium
                            color: Qt.rgba(1, 1, 1, sideRow.selected ? 1 : 0.7)
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            objectName: "count"
                            text: sideRow.info.count || ""
                            textFormat: Text.PlainText
                            font.pointSize: PanelBlocks.pt(12)
                            color: Qt.rgba(1, 1, 1, 0.45)
                        }
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }

        PanelDivider { Layout.fillHeight: true }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 26
                PanelTitle {
                    objectName: "header"
                    Layout.fillWidth: true
                    icon: pageModel.filterIcon
                    text: view.t(pageModel.filterTitleKey)
                }
                WidgetIcon {
                    objectName: "addTask"
                    symbol: "plus"
                    size: 13
                    box: 26
                    help: view.t("widget.tasks.add")
                    onClicked: pageModel.addTask()
                }
            }

            PanelEmpty {
                objectName: "emptyList"
                visible: pageModel.rows.length === 0
                icon: "checklist"
                text: view.t(pageModel.emptyKey)
            }

            Flickable {
                objectName: "taskList"
                visible: pageModel.rows.length > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: rowsColumn.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: rowsColumn
                    x: -6
                    width: parent.width + 6
                    spacing: 2
                    Repeater {
                        model: pageModel.rows
                        PanelRow {
                            id: taskRow
                            required property var modelData
                            required property int index
                            objectName: "taskRow" + index
                            width: rowsColumn.width
                            height: 42
                            onClicked: pageModel.select(modelData.id)
                            RowLayout {
                                anchors.fill: parent
                                anchors.leftMargin: 6
                                anchors.rightMargin: 6
                                spacing: 8
                                WidgetIcon {
                                    objectName: "check"
                                    symbol: taskRow.modelData.done ? "checkmark.circle.fill" : "circle"
                                    size: 16
                                    box: 26
                                    help: view.t("widget.tasks.done")
                                    onClicked: pageModel.toggleDone(taskRow.modelData.id)
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 1
                                    Text {
                                        objectName: "title"
                                        Layout.fillWidth: true
                                        text: taskRow.modelData.title
                                        textFormat: Text.PlainText
                                        font.pointSize: PanelBlocks.pt(13)
                                        font.weight: Font.Medium
                                        font.strikeout: taskRow.modelData.done
                                        color: Qt.rgba(1, 1, 1, taskRow.modelData.done ? 0.4 : 0.95)
                                        maximumLineCount: 1
                                        elide: Text.ElideRight
                                    }
                                    Text {
                                        objectName: "due"
                                        visible: taskRow.modelData.dueText !== ""
                                        text: taskRow.modelData.dueText
                                        textFormat: Text.PlainText
                                        font.pointSize: PanelBlocks.pt(11)
                                        color: taskRow.modelData.overdue ? "#ff9f0a" : Qt.rgba(1, 1, 1, 0.45)
                                    }
                                }
                                Item { Layout.minimumWidth: 6 }
                                WidgetIcon {
                                    objectName: "trash"
                                    symbol: "trash"
                                    size: 12
                                    box: 26
                                    help: view.t("note.delete")
                                    onClicked: pageModel.trashOrDelete(taskRow.modelData.id)
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The detail editor.
    ColumnLayout {
        objectName: "detail"
        anchors.fill: parent
        visible: pageModel.showsDetail
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            PanelChip {
                objectName: "back"
                title: view.t("task.back")
                onClicked: pageModel.back()
            }
            PanelChip {
                objectName: "mode"
                title: view.t(view.editor.editing ? "task.done" : "task.edit")
                on: view.editor.editing
                onClicked: view.editor.toggleEditing()
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "created"
                text: (L10n.revision, view.editor.createdText)
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(12)
                color: Qt.rgba(1, 1, 1, 0.4)
            }
            WidgetIcon {
                objectName: "trashTask"
                symbol: "trash"
                size: 12
                box: 26
                help: view.t("note.delete")
                onClicked: pageModel.trashSelected()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            Symbol {
                objectName: "doneButton"
                name: view.editor.done ? "checkmark.circle.fill" : "circle"
                size: 22
                color: Qt.rgba(1, 1, 1, view.editor.done ? 1 : 0.5)
                TapHandler { onTapped: view.editor.toggleDone() }
            }
            TextField {
                id: titleField
                objectName: "titleField"
                visible: view.editor.editing
                Layout.fillWidth: true
                text: view.editor.eTitle
                placeholderText: view.t("task.title")
                placeholderTextColor: Qt.rgba(1, 1, 1, 0.3)
                font.pointSize: PanelBlocks.pt(20)
                font.bold: true
                color: "white"
                background: null
                padding: 0
                onTextEdited: view.editor.editTitle(text)
            }
            Text {
                objectName: "titleText"
                visible: !view.editor.editing
                Layout.fillWidth: true
                text: (L10n.revision, view.editor.shownTitle)
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(20)
                font.bold: true
                font.strikeout: view.editor.done
                color: Qt.rgba(1, 1, 1, view.editor.done ? 0.5 : 1)
                elide: Text.ElideRight
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 18

            Flickable {
                Layout.preferredWidth: 322
                Layout.maximumWidth: 322
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                contentHeight: dates.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ColumnLayout {
                    id: dates
                    width: 322
                    spacing: 18
                    DateSection {
                        objectName: "due"
                        icon: "clock"
                        title: view.t("task.dueDate")
                        switchLabel: view.t("task.setDue")
                        offText: view.t("task.noDue")
                        has: view.editor.eHasDue
                        dateText: view.editor.dueDateText
                        timeText: view.editor.dueTimeText
                        calendar: view.editor.dueCalendar
                        onFlipped: view.editor.flipDue()
                    }
                    DateSection {
                        objectName: "reminder"
                        icon: "bell"
                        title: view.t("task.reminder")
                        switchLabel: view.t("task.setReminder")
                        offText: view.t("task.noReminder")
                        has: view.editor.eHasRem
                        dateText: view.editor.remDateText
                        timeText: view.editor.remTimeText
                        calendar: view.editor.remCalendar
                        onFlipped: view.editor.flipReminder()
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                spacing: 7
                PanelTitle {
                    Layout.fillWidth: true
                    icon: "note.text"
                    text: view.t("panel.notes")
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    TextArea {
                        id: notesArea
                        objectName: "notesEditor"
                        anchors.fill: parent
                        visible: view.editor.editing
                        text: view.editor.eNotes
                        font.pointSize: PanelBlocks.pt(14)
                        color: Qt.rgba(1, 1, 1, 0.9)
                        background: null
                        wrapMode: TextEdit.Wrap
                        onTextChanged: if (activeFocus) view.editor.editNotes(text)
                    }
                    Text {
                        visible: view.editor.editing && view.editor.eNotes === ""
                        x: 5
                        y: 8
                        text: view.t("task.addNotes")
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(14)
                        color: Qt.rgba(1, 1, 1, 0.25)
                    }
                    Text {
                        objectName: "notesText"
                        visible: !view.editor.editing
                        anchors.fill: parent
                        text: view.editor.eNotes === "" ? view.t("widget.notes.empty") : view.editor.eNotes
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pointSize: PanelBlocks.pt(14)
                        color: Qt.rgba(1, 1, 1, view.editor.eNotes === "" ? 0.3 : 0.85)
                        verticalAlignment: Text.AlignTop
                    }
                }
            }
        }
    }
}
