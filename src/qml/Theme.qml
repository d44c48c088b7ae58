pragma Singleton
import QtQuick

// The client's colours, font and fixed bar sizes (logical pixels).
QtObject {
    readonly property color navigationBarBgColor: Qt.rgba(52 / 255, 148 / 255, 194 / 255, 1)
    readonly property color bgGrayColor: Qt.rgba(225 / 255, 225 / 255, 225 / 255, 1)
    // The platform's light grey (#AAAAAA), for separators.
    readonly property color lightGrayColor: Qt.rgba(2 / 3, 2 / 3, 2 / 3, 1)
    readonly property string fontFamily: "WenQuanYi Micro Hei"

    readonly property int statusBarHeight: 20
    readonly property int navigationBarHeight: 44
    readonly property int tabBarHeight: 49

    readonly property color dimColor: Qt.rgba(0, 0, 0, 0.4)
    readonly property color panelColor: Qt.rgba(0.97, 0.97, 0.97, 0.98)
    readonly property color separatorColor: "#c8c7cc"
    readonly property color buttonTextColor: "#1f6fb2"
    readonly property color destructiveColor: "#e0262b"
    readonly property color doneButtonColor: "#2a6fd6"
}
