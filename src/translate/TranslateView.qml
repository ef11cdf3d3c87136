import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Home
import Pebra.Notch
import Pebra.Notch.Blocks
import Pebra.Translate

// The translation page: an editor for the text and the translation beside
// it, each under its language menu and buttons, as the page's two parts
// side by side. What it does is TranslatePage's.
Item {
    id: page
    property TranslateModel model: null
    property var parts: ["source", "target"]
    readonly property bool editing: LayoutMeasure.editing

    implicitWidth: columns.implicitWidth
    implicitHeight: columns.implicitHeight

    // Reads the language revision, so a binding that calls it follows a change
    // of language.
    function t(key) { return L10n.revision, L10n.text(key) }

    TranslatePage {
        id: logic
        model: page.model
        editing: page.editing
    }

    // A language menu's face: the language's name and a chevron; a click
    // lists "Auto" (when offered) and the table's languages.
    component LangMenu: Item {
        id: menuButton
        property string name
        property bool withAuto: false
        signal picked(int index)   // -1 for Auto

        implicitWidth: label.implicitWidth
        implicitHeight: 26
        Layout.preferredWidth: implicitWidth
        Layout.preferredHeight: 26

        Row {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            opacity: 0.8
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: menuButton.name
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(12)
                font.weight: Font.DemiBold
                color: "white"
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: 8
                weight: Font.Bold
                opacity: 0.6
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                const menu = menuComponent.createObject(menuButton,
                                                        { entries: logic.languageMenu(menuButton.withAuto) })
                menu.triggered.connect((id) => menuButton.picked(Number(id)))
                menu.visibleChanged.connect(() => { if (!menu.visible) menu.destroy() })
                menu.openAt(menuButton.mapToGlobal(0, menuButton.height + 2))
            }
        }
    }

    Component {
        id: menuComponent
        NotchRootViewMenu {}
    }

    component Header: RowLayout {
        Layout.fillWidth: true
        Layout.preferredHeight: 26
        Layout.maximumHeight: 26
        spacing: 4
    }

    Component {
        id: sourceColumn
        ColumnLayout {
            id: sourceCol
            objectName: "sourceColumn"
            spacing: 6
            readonly property bool isAuto: page.model ? page.model.sourceLang.code === "" : true
            readonly property string text: page.model ? page.model.sourceText : ""

            Header {
                LangMenu {
                    objectName: "sourceMenu"
                    name: page.model ? page.model.sourceLang.name : ""
                    withAuto: true
                    onPicked: (index) => logic.pickSource(index)
                }
                Item { Layout.fillWidth: true }
                WidgetIcon {
                    objectName: "clearButton"
                    visible: sourceCol.text !== ""
                    symbol: "xmark"
                    size: 11
                    box: 26
                    help: page.t("translate.clear")
                    onClicked: page.model.sourceText = ""
                }
                WidgetIcon {
                    objectName: "swapButton"
                    symbol: "arrow.left.arrow.right"
                    size: 12
                    box: 26
                    help: page.t("translate.swap")
                    enabled: !sourceCol.isAuto
                    opacity: enabled ? 1 : 0.3
                    onClicked: page.model.swap()
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true

                Flickable {
                    id: editorFlick
                    anchors.fill: parent
                    visible: !page.editing
                    contentWidth: width
                    contentHeight: editor.height
                    boundsBehavior: Flickable.StopAtBounds
                    TextEdit {
                        id: editor
                        objectName: "editor"
                        width: editorFlick.width
                        // The whole area takes clicks into the text.
                        height: Math.max(implicitHeight, editorFlick.height)
                        text: page.model ? page.model.sourceText : ""
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.Wrap
                        font.pointSize: PanelBlocks.pt(15)
                        color: "white"
                        selectionColor: Qt.rgba(1, 1, 1, 0.3)
                        selectByMouse: true
                        onTextChanged: if (page.model && text !== page.model.sourceText) page.model.sourceText = text
                        onCursorRectangleChanged: {
                            if (cursorRectangle.y < editorFlick.contentY)
                                editorFlick.contentY = cursorRectangle.y
                            else if (cursorRectangle.y + cursorRectangle.height > editorFlick.contentY + editorFlick.height)
                                editorFlick.contentY = cursorRectangle.y + cursorRectangle.height - editorFlick.height
                        }
                    }
                }
                Text {
                    objectName: "placeholder"
                    visible: !page.editing && editor.text === ""
                    text: page.t("translate.placeholder")
                    textFormat: Text.PlainText
                    font.pointSize: PanelBlocks.pt(15)
                    color: Qt.rgba(1, 1, 1, 0.3)
                }
                Text {
                    objectName: "staticSource"
                    visible: page.editing
                    anchors.fill: parent
                    readonly property string source: page.model ? page.model.sourceText : ""
                    text: source !== "" ? source : page.t("translate.placeholder")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignTop
                    font.pointSize: PanelBlocks.pt(15)
                    color: Qt.rgba(1, 1, 1, source !== "" ? 1 : 0.3)
                }
            }
        }
    }

    Component {
        id: targetColumn
        ColumnLayout {
            id: targetCol
            objectName: "targetColumn"
            spacing: 6
            readonly property string result: page.model ? page.model.targetText : ""
            readonly property string hint: page.model ? page.model.hint : ""

            Header {
                LangMenu {
                    objectName: "targetMenu"
                    name: page.model ? page.model.targetLang.name : ""
                    onPicked: (index) => logic.pickTarget(index)
                }
                Item { Layout.fillWidth: true }
                Item {
                    visible: page.model ? page.model.translating : false
                    Layout.preferredWidth: 26
                    Layout.preferredHeight: 26
                    PanelSpinner {
                        objectName: "progress"
                        anchors.centerIn: parent
                        visible: parent.visible
                    }
                }
                WidgetIcon {
                    objectName: "againButton"
                    symbol: "arrow.clockwise"
                    size: 12
                    box: 26
                    help: page.t("translate.again")
                    enabled: page.model ? page.model.sourceText !== "" : false
                    opacity: enabled ? 1 : 0.3
                    onClicked: logic.again()
                }
                WidgetIcon {
                    objectName: "copyButton"
                    symbol: "doc.on.doc"
                    size: 12
                    box: 26
                    help: page.t("tray.copy")
                    enabled: targetCol.result !== ""
                    opacity: enabled ? 1 : 0.3
                    onClicked: logic.copyResult()
                }
            }

            Flickable {
                id: resultFlick
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: Math.max(resultText.implicitHeight, hintText.visible ? hintText.implicitHeight : 0)
                boundsBehavior: Flickable.StopAtBounds
                TextEdit {
                    id: resultText
                    objectName: "result"
                    width: resultFlick.width
                    readOnly: true
                    selectByMouse: true
                    text: targetCol.result
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    font.pointSize: PanelBlocks.pt(15)
                    color: "white"
                    selectionColor: Qt.rgba(1, 1, 1, 0.3)
                }
                Text {
                    id: hintText
                    objectName: "hint"
                    width: resultFlick.width
                    visible: resultText.text === "" && text !== ""
                    text: targetCol.hint
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pointSize: PanelBlocks.pt(13)
                    color: Qt.rgba(1, 1, 1, 0.45)
                }
            }
        }
    }

    PanelColumns {
        id: columns
        anchors.fill: parent
        parts: page.parts
        spacing: 18
        divided: true
        column: Component {
            Loader {
                property string partId
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                Layout.preferredWidth: 0
                sourceComponent: partId === "source" ? sourceColumn : targetColumn
            }
        }
    }
}
