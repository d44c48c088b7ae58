pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The grid menu of a screen: its tiles at the frames the screen's menu view computes, in an
// area that scrolls vertically when the tiles need more height than the view has.
Rectangle {
    id: view

    required property MosaicViewController controller
    readonly property MosaicViewState menuView: controller ? controller.menuView : null

    color: menuView ? menuView.backgroundColor : "white"

    Flickable {
        id: grid
        objectName: "mosaicGrid"
        anchors.fill: parent
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        contentWidth: view.menuView ? view.menuView.contentSize.width : 0
        contentHeight: view.menuView ? view.menuView.contentSize.height : 0

        // Arrows move the keyboard to the nearest tile that way: in the same row or column
        // first, then the closest.
        Keys.onPressed: event => {
            // Keys it does not use go on to the items around it.
            event.accepted = false
            const directions = { [Qt.Key_Left]: [-1, 0], [Qt.Key_Right]: [1, 0], [Qt.Key_Up]: [0, -1],
                                 [Qt.Key_Down]: [0, 1] }
            const direction = directions[event.key]
            if (direction === undefined || event.modifiers !== Qt.NoModifier)
                return
            let from = null
            for (let index = 0; index < tiles.count; ++index) {
                const tile = tiles.itemAt(index)
                if (tile !== null && FocusMoves.contains(tile, grid.Window.activeFocusItem))
                    from = tile
            }
            if (from === null)
                return
            let best = null
            let bestCost = Infinity
            for (let index = 0; index < tiles.count; ++index) {
                const tile = tiles.itemAt(index)
                const dx = tile.x - from.x
                const dy = tile.y - from.y
                const along = dx * direction[0] + dy * direction[1]
                if (tile === from || along <= 0)
                    continue
                const across = Math.abs(dx * direction[1] + dy * direction[0])
                const cost = along + 4 * across
                if (cost < bestCost) {
                    best = tile
                    bestCost = cost
                }
            }
            if (best !== null)
                (best as MosaicItemView).button.forceActiveFocus(Qt.TabFocusReason)
            event.accepted = true
        }

        Repeater {
            id: tiles
            model: view.menuView ? view.menuView.itemViewModel : null

            MosaicItemView {
                required property MosaicItemViewState overlay
                tileState: overlay
                surface: view.color
            }
        }
    }

    Binding {
        target: view.menuView
        property: "boundsSize"
        value: Qt.size(grid.width, grid.height)
        when: view.menuView !== null && grid.width > 0 && grid.height > 0
    }
}
