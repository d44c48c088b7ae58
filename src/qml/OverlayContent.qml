import QtQuick

// The optional QML content of an alert or sheet, given the panel's content controller.
Loader {
    id: content

    property var panel

    function loadContent() {
        const source = panel ? panel.contentSource : ""
        if (source.toString() === "") {
            content.source = ""
            return
        }
        content.setSource(Qt.resolvedUrl(source), { controller: panel.contentController })
    }

    visible: item !== null
    Component.onCompleted: loadContent()
    onPanelChanged: loadContent()

    Connections {
        target: content.panel
        ignoreUnknownSignals: true

        function onContentChanged() {
            content.loadContent()
        }
    }
}
