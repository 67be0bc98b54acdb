#pragma once
// What a screen reader meets for a label (an item whose Accessible.role is StaticText or Heading).
// Qt 6.4's own answer marks every label focusable, whatever Accessible.focusable says, so a reader
// offers each one as a stop the keyboard never reaches. This one is the same label, focusable
// only when Tab stops on it. It is installed when the library loads, after Qt Quick's own factory,
// so Qt asks it first.

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QList>
#include <QPointer>

class QQuickItem;

class LabelAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    // The interface for an item that takes part in the accessibility tree as a label, else nullptr.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // A label that turns into a control (a row that gains an action) answers Press as it.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    LabelAccessible(QQuickItem* item, QObject* attached);

    QQuickItem* item() const;
    // The nearest items below that take part in the tree, in order.
    QList<QQuickItem*> accessibleChildren() const;

    // Qt's Accessible attached object of the item: its role, name, description and actions.
    QPointer<QObject> m_attached;
};
