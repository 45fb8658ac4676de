/*
 * Collects texts by asking each object for the ones its class can have. ShownTexts takes the
 * window first, then the widgets below it and last the actions below it; addWidget and addAction
 * pick the texts, and each goes through add, which drops blank ones and notes the owner.
 * Visibility is not asked about, so texts of hidden pages and closed dialogs below the window are
 * collected too.
 */
#include "ShownTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>

namespace {

QString nameOf(const QObject* object)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(object->metaObject()->className()), object->objectName());
}

void add(QList<ShownText>& texts, const QObject* owner, const char* which, const QString& text)
{
    // Trimming serves only the test for blankness; the text itself is kept with its spaces. A
    // label named "title" gives the place: QLabel "title" text.
    if (!text.trimmed().isEmpty())
        texts.append({nameOf(owner) + QLatin1Char(' ') + QLatin1String(which), text});
}

void addHeader(QList<ShownText>& texts, const QHeaderView* header)
{
    const QAbstractItemModel* model = header->model();
    if (!model)
        return;
    // A vertical header counts as having no captions, so row headings are left out.
    const int count = header->orientation() == Qt::Horizontal ? model->columnCount() : 0;
    for (int i = 0; i < count; ++i)
        add(texts, header, "caption", model->headerData(i, Qt::Horizontal).toString());
}

void addWidget(QList<ShownText>& texts, const QWidget* widget)
{
    // These four can be set on any widget, whatever its class; the casts below add what only
    // certain classes have, and they match derived classes too.
    add(texts, widget, "tool tip", widget->toolTip());
    add(texts, widget, "status tip", widget->statusTip());
    add(texts, widget, "accessible name", widget->accessibleName());
    add(texts, widget, "accessible description", widget->accessibleDescription());
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        add(texts, widget, "text", label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        add(texts, widget, "text", button->text());
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        add(texts, widget, "title", group->title());
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        add(texts, widget, "placeholder", edit->placeholderText());
    if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            add(texts, widget, "tab", tabs->tabText(i));
            add(texts, widget, "tab tool tip", tabs->tabToolTip(i));
        }
    }
    // A table's header is itself a child widget of the table, so it arrives here through the walk
    // in ShownTexts.
    if (const auto* header = qobject_cast<const QHeaderView*>(widget))
        addHeader(texts, header);
}

void addAction(QList<ShownText>& texts, const QAction* action)
{
    // For an action "&Save" without a tip of its own, Qt gives "Save" as the tool tip, which
    // equals the text without its marker and is not listed twice.
    add(texts, action, "text", action->text());
    // Qt makes a tool tip of the text when none is set; only a tool tip of its own counts again.
    if (action->toolTip() != QString(action->text()).remove(QLatin1Char('&')))
        add(texts, action, "tool tip", action->toolTip());
    add(texts, action, "status tip", action->statusTip());
}

} // namespace

QList<ShownText> ShownTexts(const QWidget* window)
{
    QList<ShownText> texts;
    add(texts, window, "window title", window->windowTitle());
    // findChildren gives only descendants, so the window's own texts need this separate call.
    addWidget(texts, window);
    for (const QWidget* widget : window->findChildren<QWidget*>())
        addWidget(texts, widget);
    for (const QAction* action : window->findChildren<QAction*>())
        addAction(texts, action);
    return texts;
}
