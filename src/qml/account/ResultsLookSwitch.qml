pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// "列表 | 图表": whether the records results show as the table or as the chart. Two segments
// in one rounded outline, the chosen one filled.
Item {
    id: lookSwitch

    property bool chart: false

    signal chosen(bool showsChart)

    readonly property int segmentWidth: 46
    readonly property int cornerRadius: 5

    implicitWidth: 2 * segmentWidth
    implicitHeight: 28

    component Segment: AbstractButton {
        id: segment

        required property bool showsChart
        readonly property bool chosenLook: lookSwitch.chart === showsChart

        x: showsChart ? lookSwitch.segmentWidth : 0
        width: lookSwitch.segmentWidth
        height: lookSwitch.height
        padding: 0
        focusPolicy: Qt.TabFocus
        // One choice of two: a reader says which one is chosen (a control's own role wins over
        // Accessible.role).
        AccessibleTraits.role: Accessible.RadioButton
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: chosenLook
        onClicked: lookSwitch.chosen(showsChart)
        Keys.onReturnPressed: event => { if (!event.isAutoRepeat) segment.clicked() }
        Keys.onEnterPressed: event => { if (!event.isAutoRepeat) segment.clicked() }

        FocusFrame {
            inset: 2
            radius: 3
            surface: segment.chosenLook ? Theme.navigationBarBgColor : "white"
        }

        // Filled when chosen, the outline's corner on its own side only: a rounded fill of the
        // whole switch, cut to this half.
        background: Item {
            clip: true

            Rectangle {
                x: segment.showsChart ? -lookSwitch.segmentWidth : 0
                width: lookSwitch.width
                height: lookSwitch.height
                radius: lookSwitch.cornerRadius
                color: segment.chosenLook ? Theme.navigationBarBgColor
                                          : segment.down ? Theme.cellPressedColor : "white"
            }
        }

        contentItem: PlainText {
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: segment.chosenLook ? "white" : Theme.navigationBarBgColor
            text: segment.text
            Accessible.ignored: true
        }
    }

    Segment {
        objectName: "resultsListButton"
        showsChart: false
        text: "列表"
    }

    Segment {
        objectName: "resultsChartButton"
        showsChart: true
        text: "图表"
    }

    // The outline and the line between the segments, over both.
    Rectangle {
        x: lookSwitch.segmentWidth
        width: 1
        height: lookSwitch.height
        color: Theme.navigationBarBgColor
    }

    Rectangle {
        anchors.fill: parent
        radius: lookSwitch.cornerRadius
        color: "transparent"
        border.color: Theme.navigationBarBgColor
    }
}
