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

// The name a screen reader says: the label the tree relates to the control
// (AT-SPI's "labelled by"), else the control's own name. A combo box's own
// "name" on this platform is only the entry it shows, so for it nothing but a
// label or a name given on purpose counts.
QString spokenName(QAccessibleInterface* node)
{
    for (const auto& [label, relation] : node->relations(QAccessible::Label)) {
        const QString text = label ? label->text(QAccessible::Name).trimmed() : QString();
        if (!text.isEmpty())
            return text;
    }
    if (node->role() == QAccessible::ComboBox) {
        const auto* widget = qobject_cast<const QWidget*>(node->object());
        return widget ? widget->accessibleName().trimmed() : QString();
    }
    return node->text(QAccessible::Name).trimmed();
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
