import QtQuick
import Brisa

// A caption of the recommendation forms: 15-pixel text, vertically centred in its frame.
CaptionText {
    property rect frame

    x: frame.x
    y: frame.y
    width: frame.width
    height: frame.height
    verticalAlignment: Text.AlignVCenter
    color: "black"
    font.family: Theme.fontFamily
    font.pixelSize: 15
}
