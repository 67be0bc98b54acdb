#pragma once
// What a screen reader meets for a text field (Qt Quick Controls' TextField). Qt 6.4's own answer
// gives a field in password mode no name at all (its Accessible.name reads empty while the field is
// a password edit) and hands the typed password out as the field's value. This one names every
// field by its Accessible.name, else by its hint, and shows a hidden field's characters only as
// mask characters. It is installed when the library loads, after Qt Quick's own factory, so Qt
// asks it first.

#include <QAccessibleActionInterface>
#include <QAccessibleObject>
#include <QAccessibleTextInterface>
#include <QPointer>

class QQuickItem;

class TextFieldAccessible : public QAccessibleObject,
                            public QAccessibleActionInterface,
                            public QAccessibleTextInterface {
public:
    // The interface for a text field that takes part in the accessibility tree, else nullptr.
    static QAccessibleInterface* create(const QString& className, QObject* object);

    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    // Qt Quick offers no C++ way from a point to a text position.
    int offsetAtPoint(const QPoint&) const override { return -1; }
    // A single-line field scrolls itself to the cursor.
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TextFieldAccessible(QQuickItem* field, QObject* attached);

    QQuickItem* field() const;
    bool hidesText() const;
    // The text as the field shows it: a hidden field's characters are mask characters.
    QString shownText() const;

    // Qt's Accessible attached object of the field: its role, name and description.
    QPointer<QObject> m_attached;
};
