import QtQuick
import Brisa

// The ">" mark of a row that leads on to another screen.
Canvas {
    id: chevron

    property color color: Theme.systemGrayColor

    implicitWidth: 9
    implicitHeight: 14
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.strokeStyle = chevron.color
        ctx.lineWidth = 2.6
        ctx.lineCap = "round"
        ctx.lineJoin = "round"
        ctx.beginPath()
        ctx.moveTo(1.8, 1.8)
        ctx.lineTo(width - 1.8, height / 2)
        ctx.lineTo(1.8, height - 1.8)
        ctx.stroke()
    }
}
