pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Brisa

// Mirrors one navigation controller: a page per screen on its stack, pushed and popped as
// the controller pushes and pops.
StackView {
    id: stack

    required property NavigationController navigationController

    // Its pages are the screens, each named; the stack around them would be a nameless stop.
    Accessible.ignored: true

    function pageProperties(screen) {
        return { controller: screen, navigationController: stack.navigationController }
    }

    Component {
        id: pageComponent
        ScreenPage {}
    }

    Component.onCompleted: {
        for (let i = 0; i < navigationController.depth; ++i)
            push(pageComponent, pageProperties(navigationController.viewControllerAt(i)), StackView.Immediate)
        navigationController.viewAttached = true
    }

    // Pages that go with the window do not report their removal; let the stack free them.
    Component.onDestruction: {
        if (navigationController)
            navigationController.viewAttached = false
    }

    Connections {
        target: stack.navigationController

        function onPushed(screen, animated) {
            stack.push(pageComponent, stack.pageProperties(screen),
                       animated ? StackView.PushTransition : StackView.Immediate)
        }

        function onPopped(screen, animated) {
            stack.pop(animated ? StackView.PopTransition : StackView.Immediate)
        }
    }
}
