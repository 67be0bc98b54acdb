import QtQuick
import QtQuick.Controls
import Pelmora

// The root navigator: a StackView whose bottom page is the AuthGate for the whole run.
StackView {
    id: stack

    // The keyboard follows the page on top, so keys never reach a page hidden underneath.
    function focusTop() {
        if (stack.currentItem)
            stack.currentItem.forceActiveFocus()
    }

    function pushPage(page, properties) {
        const item = stack.push(page, properties || {})
        focusTop()
        return item
    }

    function popPage() {
        if (stack.depth <= 1 || stack.pop() === null)
            return false
        focusTop()
        return true
    }

    Keys.onEscapePressed: event => {
        event.accepted = popPage()
    }

    Component.onCompleted: Navigator.attach(stack)
}
