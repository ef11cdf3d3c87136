import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Notch.Blocks
import Pebra.Shelf

// The clipboard page: the introduction while the history is off; else the
// header (status, "Clear all", "Turn off") over the entries in one or two
// columns, or the empty state. A click copies an entry back.
Item {
    id: root
    property ClipboardManager clipboard: null
    property int columns: 2
    readonly property alias page: page

    implicitWidth: 470
    implicitHeight: 354

    ClipboardPage {
        id: page
        manager: root.clipboard
    }

    function t(key) { return L10n.revision, L10n.text(key) }

    // The page's small text button.
    component TextButton: PressScaleButton {
        id: button
        property string title
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight + 8
        Text {
            id: label
            anchors.centerIn: parent
            text: button.title
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            font.weight: Font.Medium
            color: Qt.rgba(1, 1, 1, 0.8)
        }
    }

    // One entry: icon, title and time, the copied mark; the remove button
    // shows under the pointer.
    component Row: PanelRow {
        id: row
        property string clipId
        property string title
        property string subtitle
        property string icon
        property var thumbnail
        property bool hasThumbnail: false
        property bool copied: false
        height: 46

        RowLayout {
            x: 10
            width: row.width - 20
            height: row.height
            spacing: 8

            PressScaleButton {
                id: main
                objectName: "clipRowButton"
                Layout.fillWidth: true
                Layout.fillHeight: true
                onClicked: page.copy(row.clipId)

                RowLayout {
                    anchors.fill: parent
                    spacing: 12

                    Item {
                        Layout.preferredWidth: 34
                        Layout.preferredHeight: 34
                        RoundedImage {
                            anchors.fill: parent
                            visible: row.hasThumbnail
                            image: row.thumbnail
                            radius: 6
                        }
                        Symbol {
                            anchors.fill: parent
                            visible: !row.hasThumbnail
                            name: row.icon
                            size: 15
                            color: Qt.rgba(1, 1, 1, 0.65)
                        }
                    }

                    ColumnLayout {
                        spacing: 1
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: row.title
                            textFormat: Text.PlainText
                            font.pointSize: PanelBlocks.pt(13)
                            color: "white"
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            Layout.fillWidth: true
                            text: row.subtitle
                            textFormat: Text.PlainText
                            font.pointSize: PanelBlocks.pt(11)
                            color: Qt.rgba(1, 1, 1, 0.45)
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                    }

                    RowLayout {
                        visible: row.copied
                        spacing: 4
                        Symbol {
                            name: "checkmark"
                            size: 11
                            weight: Font.DemiBold
                        }
                        Text {
                            objectName: "copiedMark"
                            text: root.t("clip.copied")
                            textFormat: Text.PlainText
                            font.pointSize: PanelBlocks.pt(11)
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                    }
                }
            }

            PressScaleButton {
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                opacity: row.hovering ? 1 : 0
                Accessible.name: root.t("clip.remove")
                onClicked: page.remove(row.clipId)
                Symbol {
                    anchors.fill: parent
                    name: "xmark"
                    size: 10
                    weight: Font.Bold
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
            }
        }
    }

    // The introduction.
    ColumnLayout {
        objectName: "clipIntro"
        visible: !page.enabled
        y: 8
        width: Math.min(root.width, 470)
        spacing: 10

        Text {
            text: root.t("clip.intro.title")
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(15)
            font.weight: Font.DemiBold
            color: "white"
        }
        Text {
            Layout.fillWidth: true
            text: root.t("clip.intro.body")
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(13)
            color: Qt.rgba(1, 1, 1, 0.65)
            lineHeightMode: Text.FixedHeight
            lineHeight: fontMetrics.height + 3
            wrapMode: Text.Wrap
            FontMetrics {
                id: fontMetrics
                font.pointSize: PanelBlocks.pt(13)
            }
        }
        PressScaleButton {
            id: turnOn
            objectName: "clipTurnOn"
            Layout.topMargin: 4
            implicitWidth: onLabel.implicitWidth + 28
            implicitHeight: onLabel.implicitHeight + 12
            hitMask: QtObject {
                function contains(point: point): bool {
                    return PanelBlocks.capsuleContains(turnOn.width, turnOn.height, point.x, point.y)
                }
            }
            onClicked: page.turnOn()
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: "white"
            }
            Text {
                id: onLabel
                anchors.centerIn: parent
                text: root.t("clip.enable")
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(12)
                font.weight: Font.DemiBold
                color: "black"
            }
        }
    }

    // The history.
    ColumnLayout {
        objectName: "clipHistory"
        visible: page.enabled
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 16
            Text {
                objectName: "clipStatus"
                Layout.fillWidth: true
                text: (L10n.revision, page.status)
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(12)
                color: Qt.rgba(1, 1, 1, 0.5)
                elide: Text.ElideRight
            }
            TextButton {
                objectName: "clipClear"
                visible: page.showClear
                title: root.t("clip.clear")
                onClicked: page.clear()
            }
            TextButton {
                objectName: "clipTurnOff"
                title: root.t("clip.disable")
                onClicked: page.turnOff()
            }
        }

        // The grid reaches 18 points past the right edge, so each column
        // ends with its gap and the last gap falls outside.
        Item {
            visible: page.showList
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            GridView {
                id: grid
                objectName: "clipGrid"
                width: parent.width + 18
                height: parent.height
                boundsBehavior: Flickable.StopAtBounds
                readonly property int cols: Math.max(1, root.columns)
                cellWidth: width / cols
                cellHeight: 46 + 2
                model: page.rows
                delegate: Item {
                    required property string clipId
                    required property string title
                    required property string subtitle
                    required property string icon
                    required property var thumbnail
                    required property bool hasThumbnail
                    required property bool copied
                    width: grid.cellWidth
                    height: grid.cellHeight
                    Row {
                        width: parent.width - 18
                        clipId: parent.clipId
                        title: parent.title
                        subtitle: parent.subtitle
                        icon: parent.icon
                        thumbnail: parent.thumbnail
                        hasThumbnail: parent.hasThumbnail
                        copied: parent.copied
                    }
                }
            }
        }

        PanelEmpty {
            objectName: "clipEmpty"
            visible: page.showEmpty
            icon: "doc.on.clipboard"
            text: root.t("clip.empty")
        }
    }
}
