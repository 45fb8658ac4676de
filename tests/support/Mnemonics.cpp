/*
 * Finds letters claimed twice by gathering claims in a Scope and listing each letter with more
 * than one. MnemonicClashes fills one scope with the window's controls and menu bar titles, then a
 * fresh one for each menu, because a menu's letters compete only among its own items. All scopes
 * append to the same list, the window's clashes first.
 */
#include "Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>

namespace {

// The letter after the first single '&', lowercased; a null character when none.
QChar mnemonic(const QString& text)
{
    // The loop ends one character early, so a '&' at the very end names no letter.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        // Both characters of "&&" are stepped over; otherwise the second one in "A&&B" would make
        // B a mnemonic. "Cut && &Paste" gives 'p'.
        ++i;
    }
    return {};
}

// Claims per letter within one scope, and the clashes among them.
class Scope {
public:
    explicit Scope(QString name) : name_(std::move(name)) {}
    void claim(const QString& text)
    {
        if (const QChar letter = mnemonic(text); !letter.isNull())
            claims_[letter] << text;
    }
    void addClashes(QStringList& clashes) const
    {
        // With "&File" and "&Find" in one scope, the letter 'f' holds two texts and gives one line
        // naming both.
        for (auto it = claims_.begin(); it != claims_.end(); ++it) {
            if (it.value().size() > 1)
                clashes << QStringLiteral("%1: '%2' in %3").arg(name_, it.key(), it.value().join(QStringLiteral(", ")));
        }
    }

private:
    QString name_;
    QMap<QChar, QStringList> claims_;
};

void claimControls(Scope& scope, const QWidget* window)
{
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo also works for a window not yet shown. Widgets inside a menu are left out
        // because each menu has its own scope.
        if (!widget->isVisibleTo(window) || qobject_cast<const QMenu*>(widget->window()))
            continue;
        // A label counts only with a buddy, since QLabel treats '&' as a mnemonic marker only
        // then.
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
            scope.claim(button->text());
        else if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->buddy())
            scope.claim(label->text());
        else if (const auto* group = qobject_cast<const QGroupBox*>(widget))
            scope.claim(group->title());
        else if (const auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                scope.claim(tabs->tabText(i));
    }
    // Menu titles share the scope with the controls because both answer to Alt and the letter in
    // the same window.
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>()) {
        for (const QAction* action : bar->actions())
            scope.claim(action->text());
    }
}

} // namespace

QStringList MnemonicClashes(const QWidget* window)
{
    QStringList clashes;
    Scope own(QStringLiteral("window \"%1\"").arg(window->windowTitle()));
    claimControls(own, window);
    own.addClashes(clashes);
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        Scope items(QStringLiteral("menu \"%1\"").arg(menu->title()));
        for (const QAction* action : menu->actions()) {
            if (action->isVisible() && !action->isSeparator())
                items.claim(action->text());
        }
        items.addClashes(clashes);
    }
    return clashes;
}
