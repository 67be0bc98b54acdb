import QtQuick
import QtQuick.Controls
import Pelmora

// The root navigator: a StackView whose bottom page is the AuthGate for the whole run. Pages are
// opened by route through the Navigator singleton.
StackView {
    id: stack

    // The keyboard follows the page on top, so keys never reach a page hidden underneath.
    function focusTop() {
        if (stack.currentItem)
            stack.currentItem.forceActiveFocus()
    }

    function pushPage(page: url, properties: var): var {
        const item = stack.push(page, properties)
        focusTop()
        return item
    }

    function popPage(): bool {
        if (stack.depth <= 1 || stack.pop() === null)
            return false
        focusTop()
        return true
    }

    function popToRoot() {
        if (stack.depth <= 1)
            return
        stack.pop(null)
        focusTop()
    }

    Keys.onEscapePressed: event => {
        event.accepted = Navigator.pop()
    }

    Component.onCompleted: Navigator.attach(stack)
}
