import QtQuick
import Brisa

// The optional QML content of an alert or sheet, given the panel's content controller.
Loader {
    id: content

    property ModalPanel panel

    function loadContent() {
        const source = panel ? panel.contentSource : ""
        if (String(source) === "") {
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
