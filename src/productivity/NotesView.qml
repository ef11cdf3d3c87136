import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pebra.Core
import Pebra.Home
import Pebra.Notch
import Pebra.Notch.Blocks
import Pebra.Productivity

// The notes page: the list of notes and the editor of the selected one.
// Every edit goes to the store at once; in the layout editor the note shows
// read-only.
Item {
    id: page
    property NotesManager notes: null
    property var parts: ["list", "editor"]
    property real textSize: 13
    readonly property bool editing: page.LayoutMeasure.editing

    property string selectedID: ""
    property string editTitle: ""
    property string editBody: ""

    readonly property var list: notes ? notes.notes : []
    readonly property var selected: NotesPage.noteOf(list, selectedID)

    function t(key) { return L10n.revision, NotesPage.text(key) }

    // Set while the editor takes the selected note's texts: they are the
    // stored ones, so there is nothing to save.
    property bool loading: false
    function loadEditing() {
        const n = NotesPage.noteOf(list, selectedID)
        loading = true
        editTitle = n ? n.title : ""
        editBody = n ? n.body : ""
        loading = false
    }
    function save() {
        if (!loading && notes && selectedID !== "")
            notes.update(selectedID, editTitle, editBody)
    }
    function addNote() {
        selectedID = notes.addNote()
    }
    function deleteNote(id) {
        if (!notes || id === "")
            return
        notes.deleteNote(id)
        const next = NotesPage.selectionAfterDelete(list, selectedID, id)
        if (next !== selectedID)
            selectedID = next
        else if (next === "")
            loadEditing()
    }

    onSelectedIDChanged: loadEditing()
    onEditTitleChanged: save()
    onEditBodyChanged: save()
    onVisibleChanged: if (visible) selectedID = NotesPage.shownSelection(list, selectedID)
    Component.onCompleted: selectedID = NotesPage.shownSelection(list, selectedID)

    PanelColumns {
        id: columns
        anchors.fill: parent
        parts: page.parts
        spacing: 18
        divided: true
        column: Component {
            Loader {
                property string partId
                readonly property bool isList: partId === "list"
                Layout.fillWidth: !isList
                Layout.preferredWidth: isList ? 232 : 0
                Layout.minimumWidth: 0
                sourceComponent: isList ? listColumn : editorArea
            }
        }
    }

    Component {
        id: menuComponent
        NotchRootViewMenu {}
    }

    Component {
        id: listColumn
        ColumnLayout {
            objectName: "noteList"
            spacing: 8
            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 26
                spacing: 6
                PanelTitle {
                    objectName: "noteCount"
                    Layout.fillWidth: true
                    icon: "note.text"
                    text: (L10n.revision, NotesPage.countText(page.list.length))
                }
                WidgetIcon {
                    objectName: "addNote"
                    symbol: "plus"
                    size: 13
                    box: 26
                    help: page.t("widget.notes.add")
                    onClicked: page.addNote()
                }
            }
            Flickable {
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: rows.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: rows
                    width: parent.width
                    spacing: 2
                    Repeater {
                        model: page.notes ? page.notes.list : null
                        PanelRow {
                            id: row
                            required property string noteId
                            required property string title
                            required property string preview
                            required property int index
                            objectName: "noteRow" + index
                            width: rows.width
                            height: lines.implicitHeight + 14
                            selected: noteId === page.selectedID
                            onClicked: page.selectedID = noteId

                            Column {
                                id: lines
                                x: 10
                                y: 7
                                width: row.width - 20
                                spacing: 3
                                Text {
                                    objectName: "noteTitle"
                                    width: parent.width
                                    text: NotesPage.shownTitle(row.title)
                                    textFormat: Text.PlainText
                                    font.pointSize: PanelBlocks.pt(13)
                                    font.weight: Font.DemiBold
                                    color: Qt.rgba(1, 1, 1, row.title === "" ? 0.5 : 0.95)
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                }
                                Text {
                                    objectName: "notePreview"
                                    width: parent.width
                                    text: (L10n.revision, NotesPage.shownPreview(row.preview))
                                    textFormat: Text.PlainText
                                    font.pointSize: PanelBlocks.pt(11)
                                    color: Qt.rgba(1, 1, 1, 0.4)
                                    maximumLineCount: 1
                                    wrapMode: Text.NoWrap
                                    elide: Text.ElideRight
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                acceptedButtons: Qt.RightButton
                                onClicked: (mouse) => {
                                    const id = row.noteId
                                    const menu = menuComponent.createObject(row, {
                                        entries: [{ kind: "button", id: "delete", title: page.t("note.delete"), icon: "trash" }]
                                    })
                                    menu.triggered.connect(() => page.deleteNote(id))
                                    menu.closed.connect(() => menu.destroy())
                                    menu.openAt(row.mapToGlobal(mouse.x, mouse.y))
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: editorArea
        Item {
            objectName: "editorArea"

            PanelEmpty {
                objectName: "notesEmpty"
                anchors.fill: parent
                visible: !page.selected
                icon: "note.text"
                text: (L10n.revision, NotesPage.emptyText(page.list.length))
            }

            // Read-only while the layout editor shows the page.
            ColumnLayout {
                objectName: "noteReadOnly"
                anchors.fill: parent
                anchors.leftMargin: 5
                visible: !!page.selected && page.editing
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    text: page.selected ? NotesPage.shownTitle(page.selected.title) : ""
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(18)
                    font.weight: Font.Bold
                    color: "white"
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: page.selected ? page.selected.body : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pointSize: PanelBlocks.pt(page.textSize)
                    color: Qt.rgba(1, 1, 1, 0.9)
                    clip: true
                    Layout.maximumHeight: parent.height
                }
                Item { Layout.fillHeight: true }
            }

            ColumnLayout {
                objectName: "noteEditor"
                anchors.fill: parent
                visible: !!page.selected && !page.editing
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    TextField {
                        id: titleField
                        objectName: "titleField"
                        Layout.fillWidth: true
                        leftPadding: 5
                        rightPadding: 0
                        topPadding: 0
                        bottomPadding: 0
                        background: null
                        text: page.editTitle
                        placeholderText: page.t("note.title")
                        placeholderTextColor: Qt.rgba(1, 1, 1, 0.3)
                        font.pointSize: PanelBlocks.pt(18)
                        font.weight: Font.Bold
                        color: "white"
                        selectionColor: Qt.rgba(1, 1, 1, 0.3)
                        selectByMouse: true
                        onTextChanged: if (text !== page.editTitle) page.editTitle = text
                    }
                    WidgetIcon {
                        objectName: "deleteNote"
                        symbol: "trash"
                        size: 12
                        box: 26
                        help: page.t("note.delete")
                        onClicked: page.deleteNote(page.selectedID)
                    }
                }
                Flickable {
                    id: bodyFlick
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: width
                    contentHeight: bodyEdit.height
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds
                    TextEdit {
                        id: bodyEdit
                        objectName: "bodyEdit"
                        width: bodyFlick.width
                        // The whole area takes clicks into the text.
                        height: Math.max(implicitHeight, bodyFlick.height)
                        leftPadding: 5
                        text: page.editBody
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font.pointSize: PanelBlocks.pt(page.textSize)
                        color: Qt.rgba(1, 1, 1, 0.9)
                        selectionColor: Qt.rgba(1, 1, 1, 0.3)
                        selectByMouse: true
                        onTextChanged: if (text !== page.editBody) page.editBody = text
                        onCursorRectangleChanged: {
                            if (cursorRectangle.y < bodyFlick.contentY)
                                bodyFlick.contentY = cursorRectangle.y
                            else if (cursorRectangle.y + cursorRectangle.height > bodyFlick.contentY + bodyFlick.height)
                                bodyFlick.contentY = cursorRectangle.y + cursorRectangle.height - bodyFlick.height
                        }
                    }
                    Text {
                        objectName: "bodyPlaceholder"
                        x: 5
                        visible: page.editBody === ""
                        text: page.t("note.write")
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(page.textSize)
                        color: Qt.rgba(1, 1, 1, 0.25)
                    }
                }
            }
        }
    }
}
