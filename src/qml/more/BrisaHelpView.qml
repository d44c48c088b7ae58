import QtQuick
import Brisa

// The help page.
TextTableView {
    id: page

    required property BrisaHelpController controller

    rowNamePrefix: "helpRow"
    tableRows: controller.rows
    headerHeight: controller.headerHeight
    onWidthKnown: width => {
        if (page.controller)
            page.controller.tableWidth = width
    }
    onRowClicked: section => page.controller.tableViewDidSelectRowAtIndexPath(section, 0)
}
