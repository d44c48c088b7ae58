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

    GroupedTable {
        id: results
        objectName: "resultsTable"
        x: 11
        y: 170
        width: view.width - 23
        height: 190
        visible: view.resultsTable !== null && !view.controller.showsChart
        clip: true
        rows: view.resultsTable
        cellKind: "summary"
        rowNamePrefix: "resultRow"
        rowsTop: 0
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
