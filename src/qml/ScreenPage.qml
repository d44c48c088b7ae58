import QtQuick
import QtQuick.Controls.Basic
import Brisa

// One screen on a stack: its navigation bar and, below it, the screen's own view, which gets
// the screen as `controller` once the screen has loaded. The view fills the area below the
// bar; a view whose content needs more height than that (a short landscape window) says how
// much as its implicitHeight and scrolls here. Views that scroll themselves leave it at 0.
Item {
    id: page

    property ViewController controller
    property NavigationController navigationController

    // The screen, named by its title: a reader says it as the focus comes into the screen.
    Accessible.role: Accessible.Pane
    Accessible.name: bar.navigationItem ? bar.navigationItem.title : ""

    NavigationBar {
        id: bar
        objectName: "navigationBar"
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

        Flickable {
            id: screenArea
            objectName: "screenArea"
            anchors.fill: parent
            contentWidth: width
            contentHeight: view.height
            interactive: contentHeight > height
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            // Drawn only; a reader says nothing of it.
            ScrollIndicator.vertical: ScrollIndicator { Accessible.ignored: true }

            Loader {
                id: view

                function loadScreenView() {
                    if (!page.controller || !page.controller.viewLoaded || view.item)
                        return
                    const source = ScreenViews.viewOf(page.controller)
                    if (String(source) !== "")
                        view.setSource(Qt.resolvedUrl(source), { controller: page.controller })
                }

                width: screenArea.width
                // The loaded view's implicitHeight, which the Loader takes as its own.
                height: Math.max(screenArea.height, implicitHeight)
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
    }

    StackView.onRemoved: {
        if (page.navigationController)
            page.navigationController.releasePoppedViewController(page.controller)
    }
}
