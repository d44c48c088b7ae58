import QtQuick
import QtQuick.Controls.Basic
import Brisa

// The arrow-shaped back button of a navigation bar.
AbstractButton {
    id: button

    property color tint: Theme.navigationBarBgColor
    readonly property int arrowDepth: 10

    implicitHeight: 30
    implicitWidth: Math.min(120, implicitContentWidth)
    focusPolicy: Qt.TabFocus
    Accessible.name: text
    Keys.onReturnPressed: event => { if (!event.isAutoRepeat) button.clicked() }
    Keys.onEnterPressed: event => { if (!event.isAutoRepeat) button.clicked() }

    FocusFrame {
        surface: Qt.darker(button.tint, 1.15)
    }

    background: Canvas {
        readonly property color fill: button.down ? Qt.darker(button.tint, 1.5) : Qt.darker(button.tint, 1.15)
        onFillChanged: requestPaint()
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()
        onPaint: {
            const ctx = getContext("2d")
            const w = width, h = height, d = button.arrowDepth, r = 5
            ctx.reset()
            ctx.beginPath()
            ctx.moveTo(0.5, h / 2)
            ctx.lineTo(d, 0.5)
            ctx.lineTo(w - r, 0.5)
            ctx.arcTo(w - 0.5, 0.5, w - 0.5, r, r)
            ctx.lineTo(w - 0.5, h - r)
            ctx.arcTo(w - 0.5, h - 0.5, w - r, h - 0.5, r)
            ctx.lineTo(d, h - 0.5)
            ctx.closePath()
            ctx.fillStyle = fill
            ctx.fill()
            ctx.strokeStyle = Qt.darker(button.tint, 1.7)
            ctx.lineWidth = 1
            ctx.stroke()
        }
    }

    contentItem: PlainText {
        leftPadding: button.arrowDepth + 6
        rightPadding: 8
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
        text: button.text
        Accessible.ignored: true
    }
}
