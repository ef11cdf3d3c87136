import QtQuick
import Pebra.Core
import Pebra.Media
import Pebra.Notch.Blocks
import Pebra.Notch.Panel

// The open panel: the header row and the page on the left, the right strip
// beside them; a secondary click opens the context menu.
Item {
    id: panelRoot
    required property QtObject view
    signal menuRequested(point at)

    readonly property var settings: view.settings
    readonly property QtObject controller: view.controller

    // Padding: leading 34, trailing 30, top 10, bottom 34; panelHeight high.
    Item {
        id: inner
        x: 34
        y: 10
        width: Math.max(0, panelRoot.width - 34 - 30)
        height: Math.max(0, panelRoot.view.panelHeight - 10 - 34)

        Item {
            id: column
            width: Math.max(0, inner.width - 12 - 30)
            height: inner.height

            // Header row, 28 high.
            Item {
                id: header
                width: column.width
                height: 28

                NotchRootViewSwap {
                    id: title
                    width: Math.max(0, buttons.x - x - 10)
                    height: parent.height
                    key: panelRoot.view.viewTitle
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
                    x: titleWidth.width + 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: panelRoot.view.isMedia && shown
                    nowPlaying: panelRoot.view.isMedia ? panelRoot.view.nowPlaying : null
                }

                TextMetrics {
                    id: titleWidth
                    text: panelRoot.view.viewTitle
                    font.pointSize: PanelBlocks.pt(17)
                    font.bold: true
                }

                // Header buttons: the strip's icon button per entry (the
                // strips' piece provides NotchIconButton).
                Row {
                    id: buttons
                    x: header.width - width
                    height: parent.height
                    spacing: 8
                    Repeater {
                        model: panelRoot.settings ? panelRoot.settings.headerButtons : []
                        delegate: NotchRootViewSlot {
                            required property var modelData
                            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                            width: implicitWidth
                            height: implicitHeight
                            source: PanelRoutes.source("NotchIconButton")
                            inputs: ({
                                button: modelData,
                                selected: panelRoot.view.activeView !== undefined && panelRoot.controller
                                          && panelRoot.controller.pinned !== undefined
                                          && panelRoot.view.isSelected(modelData),
                                size: 26,
                                circle: true,
                                showTooltip: true,
                                controller: panelRoot.controller,
                                action: function() { panelRoot.view.runAction(modelData.action) }
                            })
                        }
                    }
                }
            }

            // The page, replaced with a cross-fade when the page changes.
            NotchRootViewSwap {
                id: page
                y: header.height + 10
                width: column.width
                height: Math.max(0, column.height - y)
                key: panelRoot.view.activeView
                delegate: Component {
                    Item {
                        id: host
                        property var swapKey
                        readonly property bool isHome: swapKey === "home"
                        NotchRootViewSlot {
                            anchors.fill: parent
                            visible: host.isHome && String(source) !== ""
                            source: host.isHome ? PanelRoutes.source("HomeView") : ""
                            inputs: ({ settings: panelRoot.settings, sources: panelRoot.view.sources,
                                       controller: panelRoot.controller, gap: 9 })
                        }
                        PanelEmpty {
                            anchors.fill: parent
                            visible: host.isHome && String(PanelRoutes.source("HomeView")) === ""
                            icon: "square.grid.2x2"
                            text: (L10n.revision, L10n.text(PanelRoutes.route("home", ({})).emptyText))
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

        // The right strip, 30 wide (the strips' piece provides RightStrip).
        NotchRootViewSlot {
            id: rightStrip
            x: inner.width - 30
            width: 30
            height: inner.height
            source: PanelRoutes.source("RightStrip")
            inputs: ({ controller: panelRoot.controller, buttons: panelRoot.settings ? panelRoot.settings.rightButtons : [] })
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: (mouse) => panelRoot.menuRequested(panelRoot.mapToGlobal(mouse.x, mouse.y))
    }
}
