#include "AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QMetaEnum>
#include <QWidget>

namespace {

QString roleName(QAccessible::Role role)
{
    const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return key ? QString::fromLatin1(key) : QString::number(role);
}

QString stepName(QAccessibleInterface* node)
{
    QString step = roleName(node->role());
    if (const QObject* object = node->object()) {
        const QString objectName = object->objectName();
        step += QLatin1Char('(')
                + (objectName.isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : objectName)
                + QLatin1Char(')');
    }
    return step;
}

// The text of the first label the tree relates to the control (AT-SPI's
// "labelled by": a buddy caption, or the title of an enclosing group box).
QString labelText(QAccessibleInterface* node)
{
    for (const auto& [label, relation] : node->relations(QAccessible::Label)) {
        const QString text = label ? label->text(QAccessible::Name).trimmed() : QString();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// The name a screen reader says: the control's own, else its label's. A combo
// box's own "name" on this platform is only the entry it shows, so for it only
// its label or a name given on purpose counts.
QString spokenName(QAccessibleInterface* node)
{
    if (node->role() == QAccessible::ComboBox) {
        const auto* widget = qobject_cast<const QWidget*>(node->object());
        const QString given = widget ? widget->accessibleName().trimmed() : QString();
        return given.isEmpty() ? labelText(node) : given;
    }
    const QString own = node->text(QAccessible::Name).trimmed();
    return own.isEmpty() ? labelText(node) : own;
}

// Roles whose children are rows, cells or entries of data, not controls.
bool holdsData(QAccessible::Role role)
{
    return role == QAccessible::Table || role == QAccessible::List || role == QAccessible::Tree
           || role == QAccessible::TreeItem;
}

void walk(QAccessibleInterface* node, const QString& above, QList<AccessibleControl>& found)
{
    if (!node || !node->isValid() || node->state().invisible)
        return;
    const QString where = above.isEmpty() ? stepName(node) : above + QStringLiteral(" > ") + stepName(node);
    if (node->state().focusable)
        found.append({where, spokenName(node)});
    if (holdsData(node->role()))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), where, found);
}

} // namespace

QList<AccessibleControl> FocusableControls(QWidget* window)
{
    QList<AccessibleControl> found;
    walk(QAccessible::queryAccessibleInterface(window), QString(), found);
    return found;
}

QString SpokenName(QWidget* control)
{
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    return node ? spokenName(node) : QString();
}
