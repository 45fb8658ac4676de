#include "windowkit/TextFit.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QToolButton>
#include <QVariant>
#include <algorithm>

namespace {

constexpr char kDesigned[] = "keyhoardsDesignedGeometry";
constexpr char kGrowth[] = "keyhoardsTextGrowth";
constexpr char kNatural[] = "keyhoardsNaturalSize";
constexpr char kRefits[] = "keyhoardsRefitsTexts";
constexpr int kGap = kCaptionGap;

QString shownText(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The width a push button needs for its text to lie within the part the style
// draws text in. Its size hint would also hold the style's preferred minimum,
// wider than designed buttons whose text fits.
int pushButtonNeed(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    int need = button->fontMetrics().horizontalAdvance(shownText(button->text())) + button->width() - contents.width();
    if (!button->icon().isNull())
        need += button->iconSize().width() + 4;
    return need;
}

// The width the caption of `control` needs, 0 for one that shows none.
int captionNeed(const QWidget* control)
{
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().isEmpty() || label->wordWrap() ? 0 : label->sizeHint().width();
    if (const auto* button = qobject_cast<const QPushButton*>(control))
        return button->text().isEmpty() ? 0 : pushButtonNeed(button);
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        const auto* tool = qobject_cast<const QToolButton*>(control);
        if (button->text().isEmpty() || (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly))
            return 0;
        return button->sizeHint().width();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title().isEmpty() ? 0 : box->minimumSizeHint().width();
    return 0;
}

// The rows the caption takes: a label shows its text on its vertical middle,
// whatever height it was given.
QRect captionBand(const QWidget* control)
{
    const QRect place = control->geometry();
    if (!qobject_cast<const QLabel*>(control))
        return place;
    const int height = control->fontMetrics().height();
    return QRect(place.left(), place.top() + (place.height() - height) / 2, place.width(), height);
}

bool isContainer(const QWidget* widget)
{
    const QMetaObject* type = widget->metaObject();
    return qobject_cast<const QGroupBox*>(widget) || type == &QWidget::staticMetaObject
           || type == &QFrame::staticMetaObject;
}

// The children of `parent` placed by hand; a layout places its own.
QList<QWidget*> placedChildren(const QWidget* parent)
{
    QList<QWidget*> placed;
    if (parent->layout())
        return placed;
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            placed << child;
    return placed;
}

QRect designedGeometry(const QWidget* widget)
{
    const QVariant designed = widget->property(kDesigned);
    return designed.isValid() ? designed.toRect() : widget->geometry();
}

// Puts every placed control back where it was designed, remembering the
// design the first time. A control that was only moved takes the size its
// content asks for at the present font, as its first showing would give it.
void restoreDesign(QWidget* parent)
{
    for (QWidget* child : placedChildren(parent)) {
        const QVariant designed = child->property(kDesigned);
        if (designed.isValid()) {
            child->setGeometry(designed.toRect());
        } else {
            child->setProperty(kDesigned, child->geometry());
            child->setProperty(kNatural, !child->testAttribute(Qt::WA_Resized));
        }
        if (child->property(kNatural).toBool())
            child->adjustSize();
        if (isContainer(child))
            restoreDesign(child);
    }
}

bool sameRows(const QRect& a, const QRect& b)
{
    return a.top() <= b.bottom() && a.bottom() >= b.top();
}

// Moves `first` right by `delta`, and with them what stands in their columns
// (so columns stay aligned) and what they would run into in their rows.
void push(QList<QWidget*> first, const QList<QWidget*>& siblings, int delta)
{
    QList<QWidget*>& moving = first;
    for (qsizetype i = 0; i < moving.size(); ++i) {
        const QRect mover = moving[i]->geometry();
        for (QWidget* other : siblings) {
            if (other->isHidden() || moving.contains(other))
                continue;
            const QRect place = other->geometry();
            const bool sameColumn = place.left() == mover.left();
            const bool runInto = place.left() > mover.left() && sameRows(place, mover)
                                 && place.left() < mover.right() + 1 + delta + kGap;
            if (sameColumn || runInto)
                moving << other;
        }
    }
    for (QWidget* widget : moving)
        widget->move(widget->x() + delta, widget->y());
}

// Grows `control` to its caption and makes room beside it; true if anything moved.
bool fitOne(QWidget* control, const QList<QWidget*>& siblings, bool grew)
{
    const int need = captionNeed(control);
    bool changed = false;
    if (need > control->width()) {
        control->resize(need, control->height());
        changed = true;
    }
    if (need == 0 && !grew)
        return changed;
    // A label may be wider than its text and reach under its neighbour by
    // design; only the part its text takes counts.
    const int reach = control->x() + (qobject_cast<const QLabel*>(control) ? need : control->width());
    const QRect band = captionBand(control);
    QList<QWidget*> inTheWay;
    int firstInTheWay = INT_MAX;
    for (QWidget* other : siblings) {
        if (other == control || other->isHidden() || other->x() <= control->x() || other->x() >= reach + kGap)
            continue;
        if (sameRows(other->geometry(), band)) {
            inTheWay << other;
            firstInTheWay = std::min(firstInTheWay, other->x());
        }
    }
    if (inTheWay.isEmpty())
        return changed;
    push(inTheWay, siblings, reach + kGap - firstInTheWay);
    return true;
}

// Fits the controls of `parent`, designed `designedWidth` wide, and gives how
// much wider it must be.
int fitChildren(QWidget* parent, int designedWidth)
{
    QList<QWidget*> children = placedChildren(parent);
    if (children.isEmpty())
        return 0;
    int designedRight = 0;
    for (const QWidget* child : children)
        designedRight = std::max(designedRight, designedGeometry(child).right() + 1);
    const int margin = std::max(0, designedWidth - designedRight);

    QList<QWidget*> grown;
    for (QWidget* child : children) {
        if (!isContainer(child))
            continue;
        if (const int extra = fitChildren(child, designedGeometry(child).width()); extra > 0) {
            child->resize(child->width() + extra, child->height());
            grown << child;
        }
    }
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    // Every round moves controls only rightwards, so it settles.
    for (qsizetype round = 0; round <= children.size(); ++round) {
        bool changed = false;
        for (QWidget* child : children)
            changed = fitOne(child, children, grown.contains(child)) || changed;
        if (!changed)
            break;
    }

    int right = 0;
    for (const QWidget* child : children)
        right = std::max(right, child->geometry().right() + 1);
    const int extra = std::max(0, right + margin - designedWidth);
    // What spanned the whole width, a status bar say, still does.
    for (QWidget* child : children) {
        const QRect designed = designedGeometry(child);
        if (extra > 0 && designed.left() <= 0 && designed.right() + 1 >= designedWidth)
            child->resize(designed.width() + extra, child->height());
    }
    return extra;
}

void fitNow(QWidget* window)
{
    restoreDesign(window);
    const QSize before = TextGrowth(window);
    const QSize growth(fitChildren(window, window->width() - before.width()), 0);
    window->setProperty(kGrowth, growth);
    const QSize change = growth - before;
    if (change.isNull())
        return;
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(window->size() + change);
    else
        window->resize(window->size() + change);
}

// Fits the window again once a new font has reached all its controls.
class RefitOnFontChange final : public QObject {
public:
    explicit RefitOnFontChange(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            && !pending_) {
            pending_ = true;
            QTimer::singleShot(0, this, [this] {
                pending_ = false;
                if (window_)
                    fitNow(window_);
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    bool pending_ = false;
};

} // namespace

void FitTexts(QWidget* window)
{
    if (!window->property(kRefits).toBool()) {
        window->setProperty(kRefits, true);
        new RefitOnFontChange(window);
    }
    fitNow(window);
}

QSize TextGrowth(const QWidget* window)
{
    const QVariant growth = window->property(kGrowth);
    return growth.isValid() ? growth.toSize() : QSize(0, 0);
}
