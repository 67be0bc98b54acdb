/*
 * Gives Qt Quick items with a label role their own accessibility interface, fed from the item's
 * attached Accessible object. When Qt asks create() about an item, a label role yields a
 * LabelAccessible, while a role not yet set starts a watch that later discards the interface Qt
 * kept in the meantime. The tree methods walk the visual items but pass over those without an
 * attached object. Text, role and checked or selected state are read from that object by property
 * name at each query, so nothing is cached here.
 */
#include "ui/label_accessible.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <functional>

namespace {

// Qt creates the attached Accessible object as a child of the item once the item takes part in
// the accessibility tree.
QObject* accessibleAttached(const QObject* item) {
    // Matched by class name, because the attached type is private to Qt Quick.
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
    return nullptr;
}

QAccessible::Role attachedRole(const QObject* attached) {
    return attached ? QAccessible::Role(attached->property("role").toInt()) : QAccessible::NoRole;
}

bool isLabel(QAccessible::Role role) {
    return role == QAccessible::StaticText || role == QAccessible::Heading;
}

// An item without an attached object is replaced by its nearest descendants that have one, in
// order. An ignored item drops out together with its whole subtree.
void collect(const QQuickItem* item, QList<QQuickItem*>& found) {
    for (QQuickItem* child : item->childItems()) {
        QObject* attached = accessibleAttached(child);
        if (attached && !attached->property("ignored").toBool())
            found << child;
        else if (!attached)
            collect(child, found);
    }
}

void installFactory() {
    QAccessible::installFactory(&LabelAccessible::create);
}

} // namespace

// This library loads after Qt Quick, so the factory comes later and Qt asks it first.
Q_CONSTRUCTOR_FUNCTION(installFactory)

namespace {

// Qt asks for an item's interface while its attached object is being made, before QML gives it a
// role, and keeps the one it got. Once the role says label, that one goes; the next question comes
// to the factory again. The attached object's signal is known by name only, so a timer relays it.
void watchRole(QQuickItem* item, QObject* attached) {
    // The named child timer doubles as the mark that this object is already watched, so repeated
    // queries add no second relay.
    if (attached->findChild<QTimer*>(QStringLiteral("labelWatch"), Qt::FindDirectChildrenOnly)) return;
    auto* relay = new QTimer(attached);
    relay->setObjectName(QStringLiteral("labelWatch"));
    relay->setSingleShot(true);
    // Zero delay puts the work off until control is back in the event loop, outside the role
    // change itself.
    relay->setInterval(0);
    QObject::connect(attached, SIGNAL(roleChanged()), relay, SLOT(start()));
    // The relay is a child of attached and dies with it, so that raw pointer is enough; the item
    // needs the QPointer.
    QObject::connect(relay, &QTimer::timeout, relay, [item = QPointer<QQuickItem>(item), attached, relay] {
        // With any other role the relay stays, so a later change to a label is still caught.
        if (!item || !isLabel(attachedRole(attached))) return;
        QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(item.data());
        // The query may itself have just created a LabelAccessible through the factory; that one
        // is kept.
        if (kept && !dynamic_cast<LabelAccessible*>(kept))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
        relay->deleteLater();
    });
}

} // namespace

QAccessibleInterface* LabelAccessible::create(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) return nullptr;
    QObject* attached = accessibleAttached(item);
    if (!attached) return nullptr;
    const QAccessible::Role role = attachedRole(attached);
    if (isLabel(role)) return new LabelAccessible(item, attached);
    if (role == QAccessible::NoRole) watchRole(item, attached);
    // Null makes Qt go on to the factories installed earlier.
    return nullptr;
}

LabelAccessible::LabelAccessible(QQuickItem* item, QObject* attached)
    : QAccessibleObject(item)
    , m_attached(attached) {}

QQuickItem* LabelAccessible::item() const {
    return static_cast<QQuickItem*>(object());
}

QWindow* LabelAccessible::window() const {
    return item()->window();
}

QAccessibleInterface* LabelAccessible::parent() const {
    QQuickWindow* window = item()->window();
    for (QQuickItem* above = item()->parentItem(); above; above = above->parentItem()) {
        // The content item stands for the window, so the window's own interface is the parent of
        // top-level labels.
        if (window && above == window->contentItem()) return QAccessible::queryAccessibleInterface(window);
        // Items outside the tree have no interface; their children belong to the next one up.
        if (accessibleAttached(above)) return QAccessible::queryAccessibleInterface(above);
    }
    return nullptr;
}

QList<QQuickItem*> LabelAccessible::accessibleChildren() const {
    QList<QQuickItem*> found;
    collect(item(), found);
    return found;
}

// The list is collected anew on each call, so an index holds only while the item tree stays
// unchanged.
QAccessibleInterface* LabelAccessible::child(int index) const {
    const QList<QQuickItem*> children = accessibleChildren();
    return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children.at(index))
                                                 : nullptr;
}

int LabelAccessible::childCount() const {
    return int(accessibleChildren().size());
}

int LabelAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // An interface whose object is not a Quick item casts to null, which is not in the list and
    // gives -1 as well.
    return child ? int(accessibleChildren().indexOf(qobject_cast<QQuickItem*>(child->object()))) : -1;
}

QAccessibleInterface* LabelAccessible::childAt(int x, int y) const {
    // Backwards, because later siblings are by default painted over earlier ones and should win
    // where they overlap.
    for (int i = childCount() - 1; i >= 0; --i) {
        QAccessibleInterface* node = child(i);
        if (node && node->rect().contains(x, y)) return node;
    }
    return nullptr;
}

QString LabelAccessible::text(QAccessible::Text type) const {
    if (!m_attached) return {};
    switch (type) {
    case QAccessible::Name:
        return m_attached->property("name").toString();
    case QAccessible::Description:
        return m_attached->property("description").toString();
    default:
        return {};
    }
}

QRect LabelAccessible::rect() const {
    const QQuickItem* label = item();
    const QQuickWindow* window = label->window();
    // The empty rectangle is also what state() reads as invisible.
    if (!window || !label->isVisible() || qFuzzyIsNull(label->opacity())) return {};
    const QRectF scene = label->mapRectToScene(QRectF(0, 0, label->width(), label->height()));
    // Scene coordinates are relative to the window, while assistive tools expect screen
    // coordinates.
    return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QAccessible::Role LabelAccessible::role() const {
    const QAccessible::Role role = attachedRole(m_attached);
    // A label whose role was reset, or whose attached object is missing, is still reported as
    // plain text.
    return role == QAccessible::NoRole ? QAccessible::StaticText : role;
}

QAccessible::State LabelAccessible::state() const {
    const QQuickItem* label = item();
    QAccessible::State state;
    if (m_attached) {
        state.checkable = m_attached->property("checkable").toBool();
        state.checked = m_attached->property("checked").toBool();
        state.selectable = m_attached->property("selectable").toBool();
        state.selected = m_attached->property("selected").toBool();
    }
    const QRect area = rect();
    const QWindow* window = label->window();
    // A label of size 0 by 0 has a null rectangle too, so it counts as invisible.
    state.invisible = area.isNull() || !window || !window->isVisible();
    // Both rectangles are in screen coordinates. An empty area intersects nothing, so a hidden
    // label in a window is reported as offscreen as well.
    state.offscreen = window && !QRect(window->mapToGlobal(QPoint()), window->size()).intersects(area);
    state.focusable = label->activeFocusOnTab() && label->isEnabled();
    state.focused = label->hasActiveFocus();
    state.disabled = !label->isEnabled();
    state.readOnly = isLabel(role());
    return state;
}

void* LabelAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast must come before the conversion to void*: the action interface is a separate base,
    // and its address can differ from that of this.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList LabelAccessible::actionNames() const {
    // create() makes this object for label roles only, so a press is offered only after the role
    // has changed to something else and while the item is enabled.
    if (isLabel(role()) || !item()->isEnabled()) return {};
    return {pressAction()};
}

void LabelAccessible::doAction(const QString& actionName) {
    // Invoked by name, since the attached object is known here only as a QObject.
    if (actionName == pressAction() && m_attached && item()->isEnabled())
        QMetaObject::invokeMethod(m_attached, "pressAction");
}
