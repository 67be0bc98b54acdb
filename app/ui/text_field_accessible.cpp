/*
 * Answers accessibility queries about a text field by reading the item afresh on each call, mostly
 * through properties and methods looked up by name. Qt hands an object to create(), and a match
 * gets an interface that holds only the item and its attached Accessible object, so there is no
 * copied state to keep in step. The value, text ranges and character count come from shownText(),
 * which masks hidden input. Screen positions come from screenRect(), and state() builds on rect().
 */
#include "ui/text_field_accessible.h"

#include <QMetaEnum>
#include <QMetaProperty>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The field's echo mode by its name: "Normal", "Password", "NoEcho" or "PasswordEchoOnEdit".
QByteArray echoMode(const QObject* field) {
    // The property's own enum turns the number into a name. A value without a key gives an empty
    // name, which hidesText() counts as hidden.
    const QMetaObject* type = field->metaObject();
    const QMetaProperty echo = type->property(type->indexOfProperty("echoMode"));
    return echo.enumerator().valueToKey(echo.read(field).toInt());
}

// Qt creates the attached Accessible object as a child of the item once the item takes part in
// the accessibility tree.
QObject* accessibleAttached(QObject* item) {
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0) return child;
    return nullptr;
}

QRect screenRect(const QQuickItem* item, const QRectF& local) {
    const QQuickWindow* window = item->window();
    // Without a window there is no screen position, and the null rectangle makes state() report
    // the field as invisible.
    if (!window) return {};
    const QRectF scene = item->mapRectToScene(local);
    return QRect(window->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

void installFactory() {
    QAccessible::installFactory(&TextFieldAccessible::create);
}

} // namespace

// This library loads after Qt Quick, so the factory comes later and Qt asks it first.
Q_CONSTRUCTOR_FUNCTION(installFactory)

QAccessibleInterface* TextFieldAccessible::create(const QString&, QObject* object) {
    auto* item = qobject_cast<QQuickItem*>(object);
    // inherits() also matches types derived from the control, QML ones included, whose own class
    // name differs. A nullptr lets Qt go on to the next factory.
    if (!item || !item->inherits("QQuickTextField")) return nullptr;
    QObject* attached = accessibleAttached(item);
    return attached ? new TextFieldAccessible(item, attached) : nullptr;
}

TextFieldAccessible::TextFieldAccessible(QQuickItem* field, QObject* attached)
    : QAccessibleObject(field)
    , m_attached(attached) {}

QQuickItem* TextFieldAccessible::field() const {
    // The cast holds because create() passes in nothing but a QQuickItem.
    return static_cast<QQuickItem*>(object());
}

bool TextFieldAccessible::hidesText() const {
    // PasswordEchoOnEdit counts as hidden too, even while the field itself shows what is being
    // typed.
    return echoMode(field()) != "Normal";
}

QString TextFieldAccessible::shownText() const {
    const QString text = field()->property("text").toString();
    if (!hidesText()) return text;
    const QString mask = field()->property("passwordCharacter").toString();
    // The empty mask is caught here because front() needs at least one character.
    if (echoMode(field()) == "NoEcho" || mask.isEmpty()) return {};
    // One mask character for each QChar keeps cursor and selection offsets valid: "abc" with the
    // mask "*" becomes "***".
    return QString(text.size(), mask.front());
}

QWindow* TextFieldAccessible::window() const {
    return field()->window();
}

QAccessibleInterface* TextFieldAccessible::parent() const {
    QQuickWindow* window = field()->window();
    for (QQuickItem* above = field()->parentItem(); above; above = above->parentItem()) {
        // The climb ends at the content item, the root of the window's items, and the window's own
        // interface stands for it.
        if (window && above == window->contentItem()) return QAccessible::queryAccessibleInterface(window);
        // Items outside the tree have no interface; their children belong to the next one up.
        if (QAccessibleInterface* node = QAccessible::queryAccessibleInterface(above)) return node;
    }
    return nullptr;
}

QString TextFieldAccessible::text(QAccessible::Text type) const {
    switch (type) {
    case QAccessible::Name: {
        // If the attached object is gone the name is empty and the hint is used. A fieldHint child
        // that is found decides the name even when its text is empty; placeholderText serves only
        // when there is no such child.
        const QString name = m_attached ? m_attached->property("name").toString() : QString();
        if (!name.isEmpty()) return name;
        // Without a name of its own a field is called by its hint: the kit's (FieldHint), else Qt's.
        if (const QObject* hint =
                field()->findChild<QObject*>(QStringLiteral("fieldHint"), Qt::FindDirectChildrenOnly))
            return hint->property("text").toString();
        return field()->property("placeholderText").toString();
    }
    case QAccessible::Description:
        return m_attached ? m_attached->property("description").toString() : QString();
    case QAccessible::Value:
        return shownText();
    default:
        return {};
    }
}

void TextFieldAccessible::setText(QAccessible::Text type, const QString& text) {
    // readOnly stops the user's typing but not a property write from code, so it has to be checked
    // here.
    if (type == QAccessible::Value && !field()->property("readOnly").toBool())
        field()->setProperty("text", text);
}

QRect TextFieldAccessible::rect() const {
    const QQuickItem* item = field();
    if (!item->isVisible() || qFuzzyIsNull(item->opacity())) return {};
    return screenRect(item, QRectF(0, 0, item->width(), item->height()));
}

QAccessible::Role TextFieldAccessible::role() const {
    // A role set through Accessible wins; with none set, or the attached object gone, the field is
    // an editable text.
    const int role = m_attached ? m_attached->property("role").toInt() : QAccessible::NoRole;
    return role == QAccessible::NoRole ? QAccessible::EditableText : QAccessible::Role(role);
}

QAccessible::State TextFieldAccessible::state() const {
    const QQuickItem* item = field();
    QAccessible::State state;
    const QRect area = rect();
    const QWindow* window = item->window();
    state.invisible = area.isNull() || !window || !window->isVisible();
    // Both rectangles are in global coordinates. With a window covering y 100 to 699, a field at y
    // 750 is offscreen. A null area intersects nothing, so a hidden field in a window is offscreen
    // as well as invisible.
    state.offscreen = window && !QRect(window->mapToGlobal(QPoint()), window->size()).intersects(area);
    state.focusable = item->isEnabled();
    state.focused = item->hasActiveFocus();
    state.disabled = !item->isEnabled();
    state.readOnly = item->property("readOnly").toBool();
    state.editable = !state.readOnly;
    state.passwordEdit = hidesText();
    return state;
}

void* TextFieldAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Each base class sits at its own address inside the object, and the void* carries no type, so
    // the cast to the exact interface must happen before returning.
    if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleObject::interface_cast(type);
}

QStringList TextFieldAccessible::actionNames() const {
    return field()->isEnabled() ? QStringList{setFocusAction()} : QStringList{};
}

void TextFieldAccessible::doAction(const QString& actionName) {
    // Enabled is tested again, as the field may have been disabled since actionNames() offered the
    // action.
    if (actionName == setFocusAction() && field()->isEnabled()) field()->forceActiveFocus();
}

void TextFieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    // A field has at most one selection, so index 0 is the only real one; other indexes give the
    // empty range 0 to 0.
    const bool first = selectionIndex == 0;
    *startOffset = first ? field()->property("selectionStart").toInt() : 0;
    *endOffset = first ? field()->property("selectionEnd").toInt() : 0;
}

int TextFieldAccessible::selectionCount() const {
    return field()->property("selectionStart").toInt() != field()->property("selectionEnd").toInt() ? 1 : 0;
}

void TextFieldAccessible::addSelection(int startOffset, int endOffset) {
    // Replaces the present selection, since there is no room for a second.
    setSelection(0, startOffset, endOffset);
}

void TextFieldAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0) QMetaObject::invokeMethod(field(), "deselect");
}

void TextFieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex == 0)
        QMetaObject::invokeMethod(field(), "select", Q_ARG(int, startOffset), Q_ARG(int, endOffset));
}

int TextFieldAccessible::cursorPosition() const {
    return field()->property("cursorPosition").toInt();
}

void TextFieldAccessible::setCursorPosition(int position) {
    field()->setProperty("cursorPosition", position);
}

QString TextFieldAccessible::text(int startOffset, int endOffset) const {
    // endOffset is exclusive: 2 to 5 gives three characters. Cutting from shownText() keeps a
    // hidden field's ranges masked.
    return shownText().mid(startOffset, endOffset - startOffset);
}

int TextFieldAccessible::characterCount() const {
    // Counts what is shown, so a NoEcho field reports 0.
    return int(shownText().size());
}

QRect TextFieldAccessible::characterRect(int offset) const {
    QRectF local;
    // The rectangle comes back in the field's own coordinates, and screenRect() moves it to the
    // screen.
    QMetaObject::invokeMethod(field(), "positionToRectangle", Q_RETURN_ARG(QRectF, local),
                              Q_ARG(int, offset));
    return screenRect(field(), local);
}

// Reports no formatting: an empty string over an empty range at offset.
QString TextFieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}
