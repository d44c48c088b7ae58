pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The records form: two month fields and, after a query with results, the results title and
// table below them; the switch on the title's line shows the same results as a chart instead.
Rectangle {
    id: view

    required property UserQueryController controller

    readonly property TableRowModel resultsTable: controller.resultsTable
    readonly property RecordsChartModel resultsChart: controller.resultsChart

    // Down to the bottom of the results (table or chart, one frame) once there are some, and the
    // 7 below it that the classic 320 x 367 view leaves: a landscape window scrolls to it, the
    // classic one and taller ones do not scroll at all.
    implicitHeight: view.resultsTable !== null ? results.y + results.height + 7 : 0
    color: Theme.bgGrayColor

    component Caption: CaptionText {
        verticalAlignment: Text.AlignVCenter
        color: "black"
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    Caption {
        objectName: "startCaption"
        x: 10
        y: 0
        width: 70
        height: 40
        text: "起始月份"
        labelFor: startDateText
    }

    MonthField {
        id: startDateText
        objectName: "startDateText"
        x: 10
        y: 35
        width: view.width - 20
        height: 40
        placeholder: "请选择起始月份"
        text: view.controller.startDateText
        onClicked: view.controller.textFieldDidBeginEditing(1)
    }

    Caption {
        objectName: "endCaption"
        x: 10
        y: 70
        width: 70
        height: 40
        text: "截止月份"
        labelFor: endDateText
    }

    MonthField {
        id: endDateText
        objectName: "endDateText"
        x: 10
        y: 103
        width: view.width - 20
        height: 40
        placeholder: "请选择截止月份"
        text: view.controller.endDateText
        onClicked: view.controller.textFieldDidBeginEditing(2)
    }

    // Before the results in the file, as they stand above them: a screen reader reads in this
    // order.
    Caption {
        id: resultsTitle
        objectName: "resultsTitle"
        x: 10
        y: 138
        width: 70
        height: 40
        visible: view.resultsTable !== null
        text: "查询结果"
        // Comes up with each answer that has results: a reader says it, and how many months.
        Accessible.role: Accessible.Notification
        Accessible.description: view.resultsTable !== null ? "共" + view.resultsTable.count + "个月" : ""
    }

    // On the title's line, in the room between the end month's field and the results' top.
    ResultsLookSwitch {
        objectName: "resultsLook"
        x: view.width - 10 - width
        y: 145
        height: 24
        visible: view.resultsTable !== null
        chart: view.controller.showsChart
        onChosen: showsChart => view.controller.showsChart = showsChart
    }

    ListView {
        id: results
        objectName: "resultsTable"
        x: 11
        y: 170
        width: view.width - 23
        height: 190
        visible: view.resultsTable !== null && !view.controller.showsChart
        clip: true
        model: view.resultsTable
        boundsBehavior: Flickable.DragOverBounds
        // The keyboard is on the current row, which alone is in the Tab chain; Up, Down,
        // PageUp, PageDown, Home and End move it.
        Keys.onPressed: event => {
            // Keys it does not use go on to the items around it.
            event.accepted = false
            const perPage = Math.max(1, Math.floor(height / 50) - 1)
            const moves = { [Qt.Key_Down]: 1, [Qt.Key_Up]: -1, [Qt.Key_PageDown]: perPage,
                            [Qt.Key_PageUp]: -perPage, [Qt.Key_End]: count, [Qt.Key_Home]: -count }
            const move = moves[event.key]
            if (move === undefined)
                return
            currentIndex = Math.max(0, Math.min(count - 1, currentIndex + move))
            event.accepted = true
        }
        Accessible.role: Accessible.List
        Accessible.name: resultsTitle.text

        // The corner radius of 8, with the rows clipped to it.
        Rectangle {
            parent: results
            z: -1
            anchors.fill: parent
            radius: 8
            color: "white"
        }

        delegate: Item {
            id: row

            required property int index
            required property string text
            required property string detailText

            objectName: "resultRow" + index
            width: results.width
            height: 50
            activeFocusOnTab: ListView.isCurrentItem
            focus: ListView.isCurrentItem
            // One node per row: the months as name, the summary line as description.
            Accessible.role: Accessible.ListItem
            Accessible.name: text
            Accessible.description: detailText

            PlainText {
                objectName: "resultMonths" + row.index
                x: 10
                y: 5
                width: parent.width - 20
                horizontalAlignment: Text.AlignHCenter
                color: "black"
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
                text: row.text
                Accessible.ignored: true
            }

            PlainText {
                objectName: "resultSummary" + row.index
                x: 10
                y: 28
                width: parent.width - 20
                elide: Text.ElideRight
                color: Theme.detailTextColor
                font.family: Theme.fontFamily
                font.pixelSize: 14
                text: row.detailText
                Accessible.ignored: true
            }

            FocusFrame {}

            Rectangle {
                objectName: "resultSeparator" + row.index
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.lightGrayColor
            }
        }
    }

    RecordsChartView {
        objectName: "resultsChart"
        x: 11
        y: 170
        width: view.width - 23
        height: 190
        visible: view.resultsChart !== null && view.controller.showsChart
        bars: view.resultsChart
    }
}
