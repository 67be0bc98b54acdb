import QtQuick
import QtQuick.Controls
import Pelmora.Navigation

// The root navigator: a StackView whose bottom page is the AuthGate for the whole run. Pages are
// opened by route through the Navigator singleton, which asks this stack for each push and pop.
StackView {
    id: stack

    // The keyboard follows the page on top, so keys never reach a page hidden underneath.
    function focusTop() {
        if (stack.currentItem)
            stack.currentItem.forceActiveFocus()
    }

    Connections {
        target: Navigator
        enabled: Navigator.stack === stack

        function onPushRequested(request: PageRequest) {
            request.page = stack.push(request.source, request.properties)
            stack.focusTop()
        }

        function onPopRequested() {
            if (stack.depth > 1 && stack.pop() !== null)
                stack.focusTop()
        }

        function onPopToRootRequested() {
            if (stack.depth <= 1)
                return
            stack.pop(null)
            stack.focusTop()
        }
    }

    Keys.onEscapePressed: event => {
        event.accepted = Navigator.pop()
    }

    // The navigator sees the stack only through these reports, whoever changed it.
    onDepthChanged: Navigator.stackChanged(stack, stack.depth, stack.currentItem)
    onCurrentItemChanged: Navigator.stackChanged(stack, stack.depth, stack.currentItem)

    Component.onCompleted: Navigator.attach(stack, stack.depth, stack.currentItem)
}
