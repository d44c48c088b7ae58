pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The year-and-month chooser inside its sheet. The sheet's title is blank lines that keep
// room for the chooser; the wheels lie over that room. A screen reader reads each wheel as a
// spin box whose value is the row it stands on.
Item {
    id: content

    required property PickerController controller
    // The sheet's name for a screen reader, its own title being blank.
    readonly property string accessibleTitle: "选择月份"

    // Where this content starts below the sheet's own title.
    readonly property real titleSpace: parent ? parent.y : 0

    implicitWidth: 320
    implicitHeight: Math.max(0, chooser.height - titleSpace)

    Rectangle {
        id: chooser
        y: -content.titleSpace
        width: content.width
        height: 216
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.pickerEdgeColor }
            GradientStop { position: 0.5; color: Theme.pickerCentreColor }
            GradientStop { position: 1.0; color: Theme.pickerEdgeColor }
        }

        Row {
            anchors.centerIn: parent
            spacing: 6

            Repeater {
                model: content.controller.numberOfComponentsInPickerView()

                Tumbler {
                    id: wheel

                    required property int index
                    readonly property int component: index

                    objectName: component === 0 ? "yearWheel" : "monthWheel"
                    width: content.controller.pickerViewWidthForComponent(component)
                    height: chooser.height
                    visibleItemCount: 5
                    wrap: false
                    model: content.controller.pickerViewNumberOfRowsInComponent(component)
                    // A control's own role wins over Accessible.role.
                    AccessibleTraits.role: Accessible.SpinBox
                    Accessible.name: component === 0 ? "年份" : "月份"
                    // Read by the accessible node as the wheel's value.
                    readonly property string value: content.controller.pickerViewTitleForRowForComponent(
                        currentIndex, component)
                    onValueChanged: AccessibilityEvents.valueChanged(wheel, value)

                    Component.onCompleted: {
                        // Straight to a chosen row: the animated move would roll through
                        // thousands of rows, and hold the wheel against the agent's finger.
                        const view = contentItem && contentItem.children.length > 0 ? contentItem.children[0] : null
                        if (view && view.highlightMoveDuration !== undefined)
                            view.highlightMoveDuration = 0
                        standOn(content.controller.selectedRowInComponent(component))
                        ready = true
                    }

                    // Set while the chooser itself puts the wheel on a row.
                    property bool standing: false
                    property bool ready: false

                    function standOn(row) {
                        standing = true
                        currentIndex = row
                        standing = false
                    }

                    // Only the agent's own moves count as a choice: a wheel that came to rest
                    // after a drag or a flick, or one set on a row by other means.
                    function reportChoice() {
                        content.controller.pickerViewDidSelectRowInComponent(currentIndex, component)
                    }
                    onMovingChanged: {
                        if (ready && !moving)
                            reportChoice()
                    }
                    onCurrentIndexChanged: {
                        if (ready && !standing && !moving)
                            reportChoice()
                    }

                    background: Rectangle {
                        color: "white"
                        border.color: Theme.pickerSelectionBorderColor
                        radius: 4
                    }

                    FocusFrame {}

                    delegate: PlainText {
                        required property int index

                        width: wheel.availableWidth
                        height: wheel.availableHeight / wheel.visibleItemCount
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / (wheel.visibleItemCount / 2 + 0.5)
                        color: "black"
                        font.family: Theme.fontFamily
                        font.pixelSize: 20
                        font.bold: true
                        text: content.controller.pickerViewTitleForRowForComponent(index, wheel.component)
                        // The wheel's value says the row it stands on.
                        Accessible.ignored: true
                    }

                    Connections {
                        target: content.controller

                        function onRowSelected(component, row, animated) {
                            if (component === wheel.component)
                                wheel.standOn(row)
                        }
                    }
                }
            }
        }

        // A band even along its length: repeated, it spans a chooser of any width unscaled.
        Image {
            y: content.controller.glassY
            width: chooser.width
            fillMode: Image.TileHorizontally
            source: "qrc:/brisa/images/pickerGlass.png"
        }
    }
}
