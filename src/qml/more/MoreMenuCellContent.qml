import QtQuick
import Brisa

// What a MoreMenuCell shows: icon, text, detail text, chevron; the cell hands it its
// properties (cellName is its objectName).
Item {
    id: content

    property url imageSource
    property bool highlighted
    property string text
    property string cellStyle
    property string detailText
    property string accessory
    property string cellName

    Image {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        source: content.imageSource
    }

    PlainText {
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: detail.visible ? detail.left : chevron.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        color: content.highlighted ? "white" : "black"
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
        text: content.text
    }

    PlainText {
        id: detail
        objectName: content.cellName + "Detail"
        visible: content.cellStyle === "value1"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        color: content.highlighted ? "white" : Theme.valueTextColor
        font.family: Theme.fontFamily
        font.pixelSize: 17
        text: content.detailText
    }

    MoreChevron {
        id: chevron
        objectName: content.cellName + "Chevron"
        visible: content.accessory === "disclosureIndicator"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        color: content.highlighted ? "white" : Theme.systemGrayColor
    }
}
