import QtQuick
import QtQuick.Layouts
import Pebra.Core
import Pebra.Home
import Pebra.Notch.Blocks
import Pebra.Productivity

// The screen-time page: today's total with the session figures, the time
// per category and the most used applications, each a column of `parts`.
// It only reads the tracker.
Item {
    id: page
    property ScreenTimeManager st: null
    property var parts: ["today", "categories", "apps"]

    function t(key) { return L10n.revision, ScreenTimePage.text(key) }

    readonly property var categoryRows: (L10n.revision, ScreenTimePage.categoryRows(st ? st.categories : []))
    readonly property var appRows: (L10n.revision, ScreenTimePage.appRows(st ? st.apps : []))

    PanelColumns {
        id: columns
        anchors.fill: parent
        parts: page.parts
        spacing: 18
        divided: true
        column: Component {
            Loader {
                property string partId
                readonly property real fixed: ScreenTimePage.columnWidth(partId, page.parts)
                // The row learns again which columns share the width.
                onFixedChanged: Qt.callLater(columns.rebuild)
                Layout.fillWidth: fixed <= 0
                Layout.preferredWidth: fixed > 0 ? fixed : 0
                Layout.minimumWidth: fixed > 0 ? fixed : 0
                Layout.maximumWidth: fixed > 0 ? fixed : Number.POSITIVE_INFINITY
                sourceComponent: partId === "today" ? todayPart : partId === "categories" ? categoriesPart : appsPart
            }
        }
    }

    component Fact: RowLayout {
        property string label
        property string value
        property string valueName
        spacing: 4
        Text {
            text: parent.label
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            color: Qt.rgba(1, 1, 1, 0.5)
        }
        Item { Layout.fillWidth: true }
        Text {
            objectName: parent.valueName
            text: parent.value
            textFormat: Text.PlainText
            font.pointSize: PanelBlocks.pt(12)
            font.weight: Font.DemiBold
            color: Qt.rgba(1, 1, 1, 0.9)
        }
    }

    Component {
        id: todayPart
        ColumnLayout {
            objectName: "todayColumn"
            spacing: 9
            PanelTitle {
                Layout.fillWidth: true
                icon: "hourglass"
                text: page.t("st.today")
            }
            Text {
                objectName: "totalText"
                Layout.bottomMargin: 4
                text: ScreenTimePage.fmt(page.st ? page.st.total : 0)
                textFormat: Text.PlainText
                font.pointSize: PanelBlocks.pt(32)
                font.bold: true
                color: "white"
            }
            Fact {
                Layout.fillWidth: true
                label: page.t("st.sessions")
                value: String(page.st ? page.st.sessionCount : 0)
                valueName: "sessionsText"
            }
            Fact {
                Layout.fillWidth: true
                label: page.t("st.average")
                value: ScreenTimePage.fmt(page.st ? page.st.avgSession : 0)
                valueName: "averageText"
            }
            Fact {
                Layout.fillWidth: true
                label: page.t("st.longest")
                value: ScreenTimePage.fmt(page.st ? page.st.longestSession : 0)
                valueName: "longestText"
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: categoriesPart
        ColumnLayout {
            objectName: "categoriesColumn"
            spacing: 10
            PanelTitle {
                Layout.fillWidth: true
                icon: "square.stack.3d.up"
                text: page.t("st.categories")
            }
            WidgetNote {
                objectName: "categoriesEmpty"
                Layout.fillWidth: true
                visible: page.categoryRows.length === 0
                text: page.t("st.empty")
            }
            Repeater {
                model: page.categoryRows
                RowLayout {
                    objectName: "categoryRow" + index
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredHeight: 16
                    spacing: 9
                    Rectangle {
                        Layout.alignment: Qt.AlignVCenter
                        width: 7
                        height: 7
                        radius: 3.5
                        color: modelData.color
                    }
                    Text {
                        objectName: "categoryLabel"
                        text: modelData.label
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(12)
                        color: Qt.rgba(1, 1, 1, 0.85)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Text {
                        objectName: "categoryTime"
                        text: modelData.time
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(12)
                        color: Qt.rgba(1, 1, 1, 0.5)
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: appsPart
        ColumnLayout {
            objectName: "appsColumn"
            spacing: 8
            PanelTitle {
                Layout.fillWidth: true
                icon: "square.grid.2x2"
                text: page.t("st.apps")
            }
            WidgetNote {
                objectName: "appsEmpty"
                Layout.fillWidth: true
                visible: page.appRows.length === 0
                text: page.t("st.tracking")
            }
            Repeater {
                model: page.appRows
                RowLayout {
                    objectName: "appRow" + index
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredHeight: 23
                    spacing: 10
                    Item {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        Image {
                            objectName: "appIcon"
                            anchors.fill: parent
                            visible: modelData.icon !== ""
                            source: modelData.icon
                            sourceSize: Qt.size(40, 40)
                            fillMode: Image.PreserveAspectFit
                            smooth: true
                        }
                        Symbol {
                            objectName: "appPlaceholder"
                            anchors.fill: parent
                            visible: modelData.icon === ""
                            name: "ellipsis"
                            size: 12
                            weight: Font.Bold
                            color: Qt.rgba(1, 1, 1, 0.5)
                        }
                    }
                    Text {
                        objectName: "appName"
                        Layout.preferredWidth: 124
                        text: modelData.name
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(12)
                        font.weight: Font.Medium
                        color: Qt.rgba(1, 1, 1, 0.9)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    WidgetBar {
                        objectName: "appBar"
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignVCenter
                        fraction: modelData.fraction
                        color: modelData.color
                    }
                    Text {
                        objectName: "appTime"
                        Layout.preferredWidth: 52
                        horizontalAlignment: Text.AlignRight
                        text: modelData.time
                        textFormat: Text.PlainText
                        font.pointSize: PanelBlocks.pt(12)
                        color: Qt.rgba(1, 1, 1, 0.6)
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
