import QtQuick
import QtQuick.Layouts
import Pebra.Notch.Blocks

// The quick-translate card: the copied text (two lines at most), a hair
// line, the translation (or a dim hint of what is missing) in an area 56 to
// 240 points high that scrolls beyond that, and the copy button. What it
// does is QuickTranslateContent's.
Item {
    id: card
    required property var content      // QuickTranslateContent
    readonly property var state: content.state

    width: 360
    implicitWidth: 360
    implicitHeight: stack.implicitHeight + 28

    Rectangle {
        anchors.fill: parent
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.92)
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
    }

    ColumnLayout {
        id: stack
        x: 14
        y: 14
        width: card.width - 28
        spacing: 8

        Text {
            objectName: "source"
            Layout.fillWidth: true
            text: card.state.text
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(11)
            color: Qt.rgba(1, 1, 1, 0.45)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Qt.rgba(1, 1, 1, 0.1)
        }

        Flickable {
            id: area
            objectName: "resultArea"
            Layout.fillWidth: true
            Layout.preferredHeight: card.content.areaHeight
            clip: true
            contentWidth: width
            contentHeight: resultText.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: card.content.scrolls

            TextEdit {
                id: resultText
                objectName: "result"
                width: area.width
                readOnly: true
                selectByMouse: true
                text: card.content.shownResult
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.pointSize: PanelBlocks.pt(14)
                font.weight: Font.Medium
                color: "white"
                selectionColor: Qt.rgba(1, 1, 1, 0.3)
                onImplicitHeightChanged: card.content.resultH = implicitHeight
                Component.onCompleted: card.content.resultH = implicitHeight
            }

            Text {
                objectName: "hint"
                width: area.width
                visible: resultText.text === "" && text !== ""
                text: card.state.hint
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pointSize: PanelBlocks.pt(12)
                color: Qt.rgba(1, 1, 1, 0.45)
            }

            // The scroll indicator, while the result is taller than the area.
            Rectangle {
                objectName: "scrollIndicator"
                visible: card.content.scrolls
                x: area.width - width - 1
                y: area.contentY + area.visibleArea.yPosition * area.height
                width: 3
                height: Math.max(12, area.visibleArea.heightRatio * area.height)
                radius: 1.5
                color: Qt.rgba(1, 1, 1, 0.35)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            PressScaleButton {
                id: copyButton
                objectName: "copyButton"
                enabled: card.content.canCopy
                opacity: enabled ? 1 : 0.5
                implicitWidth: copyLabel.implicitWidth + 18
                implicitHeight: copyLabel.implicitHeight + 8
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: implicitHeight
                onClicked: card.content.copyResult()

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(1, 1, 1, 0.1)
                }
                Row {
                    id: copyLabel
                    anchors.centerIn: parent
                    spacing: 4
                    readonly property color tint: card.content.copied ? Qt.rgba(0.3, 0.85, 0.4, 1) : Qt.rgba(1, 1, 1, 0.8)
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: card.content.copySymbol
                        size: 10
                        weight: Font.DemiBold
                        color: copyLabel.tint
                    }
                    Text {
                        objectName: "copyText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.content.copyTitle
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(11)
                        font.weight: Font.Medium
                        color: copyLabel.tint
                    }
                }
            }
        }
    }
}
