/*
 * Reads a window through Qt's accessibility interfaces and reduces what it finds to plain lists
 * that a test can compare. Each query starts at root, goes depth first through walk, and keeps the
 * nodes whose role fits. The resulting AccessibleControl records are snapshots, except that their
 * object pointer is used again later to press a control or to look for a password shown in clear.
 */
#include "support/accessibility_walk.h"

#include <QAccessibleActionInterface>
#include <QAccessibleTextInterface>
#include <QQuickWindow>
#include <functional>

namespace testing {
namespace {

// Decides which roles count as something to act on. A role not listed here, such as static text,
// is left out of accessibleControls and so is not checked for problems.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Link:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit) {
    // Returning here drops the whole subtree, so children of an invisible node are not visited
    // either. A null root ends the walk at once and gives an empty list.
    if (!node || !node->isValid() || node->state().invisible) return;
    visit(node);
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit);
}

QAccessibleInterface* root(QQuickWindow* window) {
    QAccessible::setActive(true);
    return QAccessible::queryAccessibleInterface(window);
}

bool offersPress(QAccessibleInterface* node) {
    QAccessibleActionInterface* actions = node->actionInterface();
    return actions && actions->actionNames().contains(QAccessibleActionInterface::pressAction());
}

// What a reader can get of the field's characters: its value and its text.
bool showsTypedText(const AccessibleControl& control) {
    QAccessibleInterface* node =
        control.object ? QAccessible::queryAccessibleInterface(control.object) : nullptr;
    const QString typed = control.object ? control.object->property("text").toString() : QString();
    // An empty field must stop here, because contains() is true for an empty string and would
    // report every empty password field.
    if (!node || typed.isEmpty()) return false;
    QAccessibleTextInterface* text = node->textInterface();
    return node->text(QAccessible::Value).contains(typed) ||
           (text && text->text(0, text->characterCount()).contains(typed));
}

} // namespace

QList<AccessibleControl> accessibleControls(QQuickWindow* window) {
    QList<AccessibleControl> controls;
    walk(root(window), [&](QAccessibleInterface* node) {
        if (isControl(node->role()))
            controls.append({node->role(), node->text(QAccessible::Name), offersPress(node), node->object(),
                             node->state().passwordEdit != 0});
    });
    return controls;
}

QStringList accessibleTexts(QQuickWindow* window) {
    QStringList texts;
    walk(root(window), [&](QAccessibleInterface* node) {
        if (node->role() == QAccessible::StaticText || node->role() == QAccessible::Heading)
            texts.append(node->text(QAccessible::Name));
    });
    return texts;
}

AccessibleControl accessibleControl(QQuickWindow* window, const QString& name) {
    for (const AccessibleControl& control : accessibleControls(window))
        if (control.name == name) return control;
    // Keeps the name that was asked for; with no object, accessiblePress returns false for it.
    return {QAccessible::NoRole, name, false, nullptr};
}

bool accessiblePress(const AccessibleControl& control) {
    if (!control.object) return false;
    // The interface is looked up afresh from the object, since a node seen in an earlier walk may
    // be gone. True means that the action was invoked, not that it had an effect.
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control.object);
    if (!node || !offersPress(node)) return false;
    node->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

QStringList accessibilityProblems(const QList<AccessibleControl>& controls) {
    QStringList problems;
    for (const AccessibleControl& control : controls) {
        // One control can add several lines: a button with the name " " and no Press gives both ":
        // no name" and ": no Press action".
        const QString what = QStringLiteral("role %1 \"%2\"").arg(int(control.role)).arg(control.name);
        if (control.name.trimmed().isEmpty()) problems << what + QStringLiteral(": no name");
        if (control.passwordField && showsTypedText(control))
            problems << what + QStringLiteral(": shows the typed password");
        // A text field is acted on by typing; every other control must answer Press.
        if (!control.hasPress && control.role != QAccessible::EditableText)
            problems << what + QStringLiteral(": no Press action");
    }
    return problems;
}

} // namespace testing
