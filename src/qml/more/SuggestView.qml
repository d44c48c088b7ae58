pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The feedback screen: a grouped table of two titled sections, the type box and the text.
Rectangle {
    id: view

    required property SuggestViewController controller

    color: Theme.bgGrayColor

    component SectionHeader: PlainText {
        x: 20
        width: view.width - 40
        height: view.controller.headerHeight
        verticalAlignment: Text.AlignBottom
        bottomPadding: 6
        color: "#4c566c"
        style: Text.Raised
        styleColor: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
    }

    component GroupedCell: Rectangle {
        x: 10
        width: view.width - 20
        radius: 9
        color: "white"
        border.color: "#acacac"
        clip: true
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
        width: parent.width
        visible: view.controller.popupView !== null

        SectionHeader {
            objectName: "suggestHeader0"
            text: view.controller.groupTitleArr[0]
        }

        GroupedCell {
            height: view.controller.tableViewHeightForRowAtIndexPath(0, 0)

            Loader {
                active: view.controller.popupView !== null
                sourceComponent: SuggestTypeBox {
                    popup: view.controller.popupView
                }
            }
        }

        SectionHeader {
            objectName: "suggestHeader1"
            text: view.controller.groupTitleArr[1]
        }

        GroupedCell {
            id: contentCell
            height: view.controller.tableViewHeightForRowAtIndexPath(1, 0)

            Loader {
                active: view.controller.placeHoldetForTextView !== null
                sourceComponent: PlaceholderTextView {
                    textView: view.controller.placeHoldetForTextView
                    shownWidth: contentCell.width - x
                }
            }
        }
    }
}
