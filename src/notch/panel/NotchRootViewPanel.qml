import QtQuick
import Pebra.Core
import Pebra.Media
import Pebra.Notch
import Pebra.Notch.Blocks
import Pebra.Notch.Panel

// The open panel: the header row and the page on the left, the right strip
// beside them; a secondary click that no page takes opens the context menu.
// The pieces' inputs are read over it: view, form, settings.
Item {
    id: panelRoot
    required property NotchRootModel view
    signal menuRequested(point at)

    readonly property var settings: view.settings
    readonly property NotchController controller: view.controller
    readonly property NotchFormModel form: view.form
    readonly property var insets: form.panelInsets

    // Beneath the content: a page's own secondary-click menu (a home slot's)
    // takes the click first; elsewhere it comes here.
    MouseArea {
        objectName: "panelMenuArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => panelRoot.menuRequested(panelRoot.mapToGlobal(mouse.x, mouse.y))
    }

    // Inside the insets, panelHeight high.
    Item {
        id: inner
        x: panelRoot.insets.leading
        y: panelRoot.insets.top
        width: Math.max(0, panelRoot.width - panelRoot.insets.leading - panelRoot.insets.trailing)
        height: Math.max(0, panelRoot.form.panelHeight - panelRoot.insets.top - panelRoot.insets.bottom)

        Item {
            id: column
            width: Math.max(0, inner.width - panelRoot.form.rightStripGap - panelRoot.form.rightStripWidth)
            height: inner.height

            // The header row.
            Item {
                id: header
                width: column.width
                height: panelRoot.form.headerHeight

                NotchRootViewSwap {
                    id: title
                    width: Math.max(0, buttons.x - x - panelRoot.form.headerGap)
                    height: parent.height
                    key: panelRoot.form.viewTitle
                    delegate: Component {
                        Item {
                            property var swapKey
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: parent.swapKey
                                textFormat: Text.PlainText
                                font.pointSize: PanelBlocks.pt(17)
                                font.bold: true
                                color: "white"
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                width: Math.min(implicitWidth, parent.width)
                            }
                        }
                    }
                }

                SourceBadge {
                    x: titleWidth.width + panelRoot.form.headerGap
                    anchors.verticalCenter: parent.verticalCenter
                    visible: panelRoot.form.isMedia && shown
                    nowPlaying: panelRoot.form.isMedia ? panelRoot.view.nowPlaying : null
                }

                TextMetrics {
                    id: titleWidth
                    text: panelRoot.form.viewTitle
                    font.pointSize: PanelBlocks.pt(17)
                    font.bold: true
                }

                // Header buttons: the strip's icon button per entry.
                Row {
                    id: buttons
                    x: header.width - width
                    height: parent.height
                    spacing: panelRoot.form.headerButtonSpacing
                    Repeater {
                        model: panelRoot.settings ? panelRoot.settings.headerButtons : []
                        delegate: NotchRootViewSlot {
                            id: headerButton
                            required property var modelData
                            // The button's scope: the panel's view and form, its
                            // entry, whether it shows as selected (again as the
                            // page or the pin changes) and its action.
                            readonly property NotchRootModel view: panelRoot.view
                            readonly property NotchFormModel form: panelRoot.form
                            readonly property var button: modelData
                            readonly property var selected: panelRoot.form.activeView !== undefined && panelRoot.controller
                                                            && panelRoot.controller.pinned !== undefined
                                                            && panelRoot.view.isSelected(modelData)
                            readonly property var action: function() { panelRoot.view.runAction(modelData.action) }
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            width: implicitWidth
                            height: implicitHeight
                            piece: "NotchIconButton"
                            scope: headerButton
                        }
                    }
                }
            }

            // The page, replaced with a cross-fade when the page changes.
            NotchRootViewSwap {
                id: page
                y: header.height + panelRoot.form.headerGap
                width: column.width
                height: Math.max(0, column.height - y)
                key: panelRoot.form.activeView
                delegate: Component {
                    Item {
                        id: host
                        property var swapKey
                        readonly property bool isHome: swapKey === "home"
                        NotchRootViewSlot {
                            anchors.fill: parent
                            visible: host.isHome && String(source) !== ""
                            piece: host.isHome ? "HomeView" : ""
                            scope: panelRoot
                        }
                        PanelEmpty {
                            anchors.fill: parent
                            visible: host.isHome && String(PanelRoutes.source("HomeView")) === ""
                            readonly property var route: PanelRoutes.route("home", ({}))
                            icon: route.emptyIcon
                            text: (L10n.revision, L10n.text(route.emptyText))
                        }
                        Loader {
                            anchors.fill: parent
                            active: !host.isHome
                            sourceComponent: PanelBody {
                                panel: host.swapKey
                                settings: panelRoot.settings
                                sources: panelRoot.view.sources
                            }
                        }
                    }
                }
            }
        }

        // The right strip.
        NotchRootViewSlot {
            id: rightStrip
            x: inner.width - panelRoot.form.rightStripWidth
            width: panelRoot.form.rightStripWidth
            height: inner.height
            piece: "RightStrip"
            scope: panelRoot
        }
    }

}
