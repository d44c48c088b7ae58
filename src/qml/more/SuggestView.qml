import QtQuick
import Brisa

// The feedback screen: a grouped table of two titled sections, the type box and the text.
Rectangle {
    id: view

    required property SuggestViewController controller

    // The table's height: a landscape window scrolls to its end.
    implicitHeight: table.height
    color: Theme.bgGrayColor

    Binding {
        target: view.controller
        property: "tableWidth"
        value: view.width
        when: view.width > 0
    }

    // A tap outside the text closes the keyboard.
    MouseArea {
        anchors.fill: parent
        onPressed: (mouse) => {
            if (view.controller.placeHoldetForTextView)
                view.controller.placeHoldetForTextView.resignFirstResponder()
            mouse.accepted = false
        }
    }

    Column {
        id: table
        width: parent.width
        visible: view.controller.popupView !== null

        SuggestSectionHeader {
            height: view.controller.headerHeight
            objectName: "suggestHeader0"
            text: view.controller.groupTitleArr[0]
        }

        SuggestGroupedCell {
            height: view.controller.tableViewHeightForRowAtIndexPath(0, 0)

            // The screen's view is made after viewDidLoad, which makes the popup and the text view.
            SuggestTypeBox {
                popup: view.controller.popupView
            }
        }

        SuggestSectionHeader {
            height: view.controller.headerHeight
            objectName: "suggestHeader1"
            text: view.controller.groupTitleArr[1]
        }

        SuggestGroupedCell {
            id: contentCell
            objectName: "suggestContentCell"
            height: view.controller.tableViewHeightForRowAtIndexPath(1, 0)

            PlaceholderTextView {
                textView: view.controller.placeHoldetForTextView
                shownWidth: contentCell.width - x
            }
        }
    }
}
