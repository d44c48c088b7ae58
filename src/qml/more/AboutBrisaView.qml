import QtQuick
import Brisa

// The about page.
TextTableView {
    rowNamePrefix: "aboutRow"
}
