import QtQuick
import Brisa

// The about page.
TextTableView {
    id: page

    required property AboutBrisaController controller

    rowNamePrefix: "aboutRow"
    tableRows: controller.rows
    headerHeight: controller.headerHeight
    onWidthKnown: width => {
        if (page.controller)
            page.controller.tableWidth = width
    }
    onRowClicked: section => page.controller.tableViewDidSelectRowAtIndexPath(section, 0)
}
