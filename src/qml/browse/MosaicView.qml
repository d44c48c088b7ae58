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

        Repeater {
            model: view.menuView ? view.menuView.itemViewModel : null

            MosaicItemView {
                required property MosaicItemViewState overlay
                tileState: overlay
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
