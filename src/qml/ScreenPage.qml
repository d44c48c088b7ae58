import QtQuick
import QtQuick.Controls.Basic
import Brisa

// One screen on a stack: its navigation bar and, below it, the screen's own view, which gets
// the screen as `controller` once the screen has loaded. The view fills the area below the
// bar; a view whose content needs more height than that (a short landscape window) says how
// much as its implicitHeight and scrolls here. Views that scroll themselves leave it at 0.
//
// The keyboard on the page: it remembers the item that last had it, and takes it back there
// when the page comes on top again, else on the content's first control (a text field only
// while the keyboard is in use: a tap brings up no keyboard nobody asked for; until then a key
// typed on the page goes to its first field). Return in a field, once the field has done what
// the screen says, moves it to the screen's main control: the view's mainControl when it
// names one (null for none), else the bar's right button.
Item {
    id: page
    objectName: "screenPage"

    property ViewController controller
    property NavigationController navigationController
    property alias bar: bar
    property alias contentArea: screenArea
    // Where the keyboard was last on this page, and last in its content.
    property Item lastFocus: null
    property Item lastContentFocus: null

    function usable(item: Item): bool {
        for (let it = item; it !== null; it = it.parent) {
            if (it === page)
                return item.visible && item.enabled
            if (!it.visible)
                return false
        }
        return false
    }

    // The first item of the Tab chain inside `area`, or null.
    function firstControlIn(area: Item): Item {
        if (area === null || !area.visible)
            return null
        const first = area.nextItemInFocusChain(true)
        return first !== null && first !== area && FocusMoves.contains(area, first) ? first : null
    }

    function barControl(): Item {
        return firstControlIn(bar)
    }

    function contentControl(): Item {
        if (usable(lastContentFocus))
            return lastContentFocus
        return firstControlIn(screenArea)
    }

    function focusMoved(item: Item) {
        if (item === page)
            return
        lastFocus = item
        if (FocusMoves.contains(screenArea, item))
            lastContentFocus = item
    }

    // `again`: the page had the keyboard just before (an overlay closed), so a field that had
    // it takes it back whatever the last input was.
    function takeFocus(again: bool) {
        // A control on the page has it already (a field the screen focused, a tap).
        const current = Window.activeFocusItem
        if (current !== null && current !== page && current.activeFocusOnTab && FocusMoves.contains(page, current))
            return
        let item = usable(lastFocus) ? lastFocus : firstControlIn(screenArea)
        if (item === null)
            item = barControl()
        if (item !== null && FocusMoves.takesText(item) && !InputMode.keyboard && !(again && item === lastFocus))
            item = null
        if (item !== null)
            item.forceActiveFocus(Qt.TabFocusReason)
        else
            page.forceActiveFocus(Qt.OtherFocusReason)
    }

    function goBack() {
        if (bar.backButton.visible && bar.backButton.enabled)
            bar.backButton.clicked()
    }

    function focusMainControl() {
        const main = FocusMoves.mainControlOf(view.item, bar.rightButton)
        if (main !== null && main.visible && main.enabled)
            main.forceActiveFocus(Qt.TabFocusReason)
        else if (!FocusMoves.contains(page, Window.activeFocusItem))
            page.forceActiveFocus(Qt.OtherFocusReason)
    }

    // A key typed while the page itself has the keyboard (a tap brought the page, which gave no
    // field the keyboard): the first text field takes it, and the key with it.
    Keys.onPressed: event => {
        // Keys it does not use go on to the items around it.
        event.accepted = false
        const typed = event.text !== "" && event.text.charCodeAt(0) >= 0x20
                      && (event.modifiers & ~Qt.ShiftModifier & ~Qt.KeypadModifier) === 0
        if (!typed || !page.activeFocus)
            return
        let field = firstControlIn(screenArea)
        while (field !== null && FocusMoves.contains(screenArea, field) && !FocusMoves.takesText(field)) {
            const next = field.nextItemInFocusChain(true)
            field = next !== field ? next : null
        }
        if (field === null || !FocusMoves.contains(screenArea, field))
            return
        field.forceActiveFocus(Qt.OtherFocusReason)
        FocusMoves.sendKey(field, event.key, event.modifiers, event.text)
        event.accepted = true
    }

    // A tapped control is where the keyboard comes back to, as if it had had it.
    Connections {
        target: InputMode

        function onPressedControlChanged() {
            if (FocusMoves.contains(page, InputMode.pressedControl))
                page.focusMoved(InputMode.pressedControl)
        }
    }

    Connections {
        target: FocusMoves

        function onFieldReturned(field) {
            if (FocusMoves.contains(page, field))
                page.focusMainControl()
        }
    }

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
                // A page that came on top before its view was there gives it the keyboard now.
                onLoaded: if (page.activeFocus) page.takeFocus(false)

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
