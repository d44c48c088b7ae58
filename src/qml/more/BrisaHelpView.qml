import QtQuick
import Brisa

// The help page.
TextTableView {
    rowNamePrefix: "helpRow"
}
