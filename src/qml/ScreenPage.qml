import QtQuick
import QtQuick.Controls.Basic
import Brisa

// One screen on a stack: its navigation bar and, below it, the screen's own view, which gets
// the screen as `controller` once the screen has loaded.
Item {
    id: page

    property ViewController controller
    property NavigationController navigationController

    NavigationBar {
        id: bar
        width: parent.width
        controller: page.controller
        navigationController: page.navigationController
    }

    Rectangle {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        color: "white"
        clip: true

        Loader {
            id: view

            function loadScreenView() {
                if (!page.controller || !page.controller.viewLoaded || view.item)
                    return
                const source = ScreenViews.viewOf(page.controller)
                if (String(source) !== "")
                    view.setSource(Qt.resolvedUrl(source), { controller: page.controller })
            }

            anchors.fill: parent
            Component.onCompleted: loadScreenView()

            Connections {
                target: page.controller
                ignoreUnknownSignals: true

                function onViewLoadedChanged() {
                    view.loadScreenView()
                }
            }
        }
    }

    StackView.onRemoved: {
        if (page.navigationController)
            page.navigationController.releasePoppedViewController(page.controller)
    }
}
