import QtQuick
import QtQuick.Controls
import Pelmora

// The root navigator: a StackView whose bottom page is the AuthGate for the whole run.
StackView {
    id: stack

    function pushPage(page, properties) {
        return stack.push(page, properties || {})
    }

    function popPage() {
        return stack.depth > 1 && stack.pop() !== null
    }

    Keys.onEscapePressed: event => {
        event.accepted = stack.depth > 1
        if (event.accepted)
            stack.pop()
    }

    Component.onCompleted: Navigator.attach(stack)
}
