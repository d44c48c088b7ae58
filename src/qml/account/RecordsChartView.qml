pragma ComponentBehavior: Bound
import QtQuick
import Brisa

// The records results as a bar chart, in the results table's place: the range's sums, then one
// bar per month (its total above it, its month under it, its successful part from the bottom
// and its failed part on top), scrolling sideways when the months do not fit, and the legend.
// Everything lies on whole pixels, so the bars stay sharp at any scale factor.
Rectangle {
    id: chart

    required property RecordsChartModel bars

    readonly property int barCount: bars ? bars.count : 0
    // The narrowest place of a month: room for its text under the bar.
    readonly property int narrowestSlot: 44
    readonly property int slotWidth: Math.max(narrowestSlot, Math.floor(plot.width / Math.max(1, barCount)))
    readonly property int barWidth: Math.max(16, Math.min(32, Math.round(slotWidth * 0.55)))
    readonly property int labelSize: 11
    // The bar that is in the Tab chain; Left and Right (Home, End) move the keyboard along.
    property int currentBar: 0

    function focusBar(index: int) {
        const bar = barRepeater.itemAt(Math.max(0, Math.min(barCount - 1, index)))
        if (bar !== null)
            bar.forceActiveFocus(Qt.TabFocusReason)
    }

    Keys.onPressed: event => {
        // Keys it does not use go on to the items around it.
        event.accepted = false
        const moves = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -1, [Qt.Key_Down]: 1,
                        [Qt.Key_Home]: -barCount, [Qt.Key_End]: barCount }
        const move = moves[event.key]
        if (move === undefined || barCount === 0)
            return
        focusBar(Math.min(currentBar, barCount - 1) + move)
        event.accepted = true
    }

    radius: 8
    color: "white"
    Accessible.role: Accessible.Chart
    Accessible.name: "推荐记录图表"

    component Swatch: Rectangle {
        width: 10
        height: 10
        anchors.verticalCenter: parent.verticalCenter
    }

    component LegendText: PlainText {
        anchors.verticalCenter: parent.verticalCenter
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.detailTextColor
    }

    PlainText {
        objectName: "chartSums"
        x: 10
        y: 6
        width: chart.width - 20
        height: 20
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        // Long sums shrink a little before they are cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 11
        font.family: Theme.fontFamily
        font.pixelSize: 14
        color: "black"
        text: chart.bars ? chart.bars.sumsLine : ""
    }

    Flickable {
        id: plot

        readonly property int totalLabelHeight: 14
        readonly property int monthLabelHeight: 16
        // The bars stand on this line; the full height reaches up to under the top label.
        readonly property int groundLine: height - monthLabelHeight - 4
        readonly property int fullHeight: groundLine - totalLabelHeight - 2

        function pixels(fraction: real): int {
            // A count above 0 shows at least a line, however small it is beside the largest.
            return fraction > 0 ? Math.max(1, Math.round(fraction * fullHeight)) : 0
        }

        objectName: "chartPlot"
        x: 6
        y: 30
        width: chart.width - 12
        height: chart.height - y - 26
        contentWidth: Math.max(width, chart.barCount * chart.slotWidth)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Rectangle {
            y: plot.groundLine
            width: plot.contentWidth
            height: 1
            color: Theme.lightGrayColor
        }

        Row {
            Repeater {
                id: barRepeater
                model: chart.bars

                Item {
                    id: slot

                    required property int index
                    required property string months
                    required property string totalLabel
                    required property real totalHeight
                    required property real succeededHeight
                    required property real failedHeight
                    required property bool unknown
                    required property string accessibleName

                    readonly property int totalPixels: plot.pixels(totalHeight)
                    readonly property int succeededPixels: plot.pixels(succeededHeight)
                    readonly property int failedPixels: plot.pixels(succeededHeight + failedHeight) - succeededPixels
                    readonly property int barX: Math.floor((width - chart.barWidth) / 2)

                    objectName: "chartBar" + index
                    width: chart.slotWidth
                    height: plot.height
                    activeFocusOnTab: index === Math.min(chart.currentBar, chart.barCount - 1)
                    onActiveFocusChanged: if (activeFocus) chart.currentBar = index
                    Accessible.role: Accessible.StaticText
                    Accessible.name: accessibleName

                    // The whole total, seen only where the parts do not fill it.
                    Rectangle {
                        x: slot.barX
                        y: plot.groundLine - slot.totalPixels
                        width: chart.barWidth
                        height: slot.totalPixels
                        color: Theme.rowSeparatorColor
                    }

                    Rectangle {
                        objectName: "chartSucceeded" + slot.index
                        x: slot.barX
                        y: plot.groundLine - slot.succeededPixels
                        width: chart.barWidth
                        height: slot.succeededPixels
                        color: Theme.navigationBarBgColor
                    }

                    Rectangle {
                        objectName: "chartFailed" + slot.index
                        x: slot.barX
                        y: plot.groundLine - slot.succeededPixels - slot.failedPixels
                        width: chart.barWidth
                        height: slot.failedPixels
                        color: Theme.destructiveColor
                    }

                    PlainText {
                        objectName: "chartTotal" + slot.index
                        y: plot.groundLine - slot.totalPixels - plot.totalLabelHeight - 1
                        width: slot.width
                        height: plot.totalLabelHeight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignBottom
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: chart.labelSize
                        font.bold: slot.unknown
                        color: slot.unknown ? Theme.accessoryColor : "black"
                        text: slot.totalLabel
                        // The bar's node says it.
                        Accessible.ignored: true
                    }

                    FocusFrame {}

                    PlainText {
                        objectName: "chartMonth" + slot.index
                        y: plot.groundLine + 2
                        width: slot.width
                        height: plot.monthLabelHeight
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: chart.labelSize
                        color: Theme.detailTextColor
                        text: slot.months
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    // Where the visible months lie among all of them, when they do not all fit.
    Rectangle {
        objectName: "chartScrollIndicator"
        x: plot.x + Math.round(plot.visibleArea.xPosition * plot.width)
        y: plot.y + plot.height - 2
        width: Math.round(plot.visibleArea.widthRatio * plot.width)
        height: 2
        radius: 1
        visible: plot.contentWidth > plot.width
        color: Theme.accessoryColor
    }

    Row {
        objectName: "chartLegend"
        x: 10
        y: chart.height - 22
        height: 16
        spacing: 4

        Swatch {
            color: Theme.navigationBarBgColor
        }

        LegendText {
            text: "成功"
            rightPadding: 10
        }

        Swatch {
            color: Theme.destructiveColor
        }

        LegendText {
            text: "失败"
            rightPadding: 10
        }

        LegendText {
            visible: chart.bars !== null && chart.bars.anyUnknown
            font.bold: true
            color: Theme.accessoryColor
            text: "?"
        }

        LegendText {
            visible: chart.bars !== null && chart.bars.anyUnknown
            text: "未知"
        }
    }
}
