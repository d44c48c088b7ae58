import QtQuick
import Brisa

// What a MoreMenuCell shows: icon, text, detail text, chevron.
Item {
    id: content

    required property MoreMenuCell row

    Image {
        id: icon
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        source: content.row.imageSource
        sourceSize.width: 28
        sourceSize.height: 28
    }

    PlainText {
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.right: detail.visible ? detail.left : chevron.left
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        color: content.row.highlighted ? "white" : "black"
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
        text: content.row.text
    }

    PlainText {
        id: detail
        objectName: content.row.objectName + "Detail"
        visible: content.row.cellStyle === "value1"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        color: content.row.highlighted ? "white" : "#385487"
        font.family: Theme.fontFamily
        font.pixelSize: 17
        text: content.row.detailText
    }

    MoreChevron {
        id: chevron
        objectName: content.row.objectName + "Chevron"
        visible: content.row.accessory === "disclosureIndicator"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        color: content.row.highlighted ? "white" : "#8e8e93"
    }
}
