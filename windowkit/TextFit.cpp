#include "windowkit/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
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

// The height `control` needs for a line of its text to show whole: the
// font's line and what the control draws around the part it puts text in.
// 0 for a control that keeps its height (no text line of its own, or sized by
// its content already).
int heightNeed(const QWidget* control)
{
    const int line = control->fontMetrics().height();
    QStyle* style = control->style();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect text = style->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                               .marginsRemoved(edit->textMargins());
        return line + edit->height() - text.height();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        option.frame = box->hasFrame();
        const QRect text = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        return line + box->height() - text.height();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        if (button->text().isEmpty())
            return 0;
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect text = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return line + button->height() - text.height();
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return static_cast<const QAbstractButton*>(control)->text().isEmpty() ? 0 : line;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        const bool natural = control->property(kNatural).toBool();
        return natural || label->text().isEmpty() || label->wordWrap() ? 0 : line;
    }
    return 0;
}

// Grows each control of `parent` lower than its text line needs and moves
// what was designed below it down by as much, so rows keep their designed
// gaps; gives how much higher `parent`, designed `designedHeight` high, must be.
int fitHeights(QWidget* parent, int designedHeight)
{
    QList<QWidget*> children = placedChildren(parent);
    if (children.isEmpty())
        return 0;
    int designedBottom = 0;
    for (const QWidget* child : children)
        designedBottom = std::max(designedBottom, designedGeometry(child).bottom() + 1);
    const int margin = std::max(0, designedHeight - designedBottom);

    QList<QWidget*> grown;
    for (QWidget* child : children) {
        int need = heightNeed(child);
        if (isContainer(child))
            need = child->height() + fitHeights(child, designedGeometry(child).height());
        if (need > child->height()) {
            child->resize(child->width(), need);
            grown << child;
        }
    }
    std::stable_sort(children.begin(), children.end(), [](const QWidget* a, const QWidget* b) {
        return designedGeometry(a).top() < designedGeometry(b).top();
    });
    // Top down, what a grown control pushes has been placed before it pushes on.
    for (QWidget* pusher : children) {
        if (!grown.contains(pusher) || pusher->isHidden())
            continue;
        const int designedEnd = designedGeometry(pusher).bottom() + 1;
        const int end = pusher->y() + pusher->height();
        for (QWidget* other : children) {
            const int designedTop = designedGeometry(other).top();
            if (other == pusher || designedTop < designedEnd)
                continue;
            const int top = end + designedTop - designedEnd;
            if (other->y() < top)
                other->move(other->x(), top);
        }
    }

    int bottom = 0;
    for (const QWidget* child : children)
        bottom = std::max(bottom, child->geometry().bottom() + 1);
    return std::max(0, bottom + margin - designedHeight);
}

void fitNow(QWidget* window)
{
    restoreDesign(window);
    const QSize before = TextGrowth(window);
    const QSize growth(fitChildren(window, window->width() - before.width()),
                       fitHeights(window, window->height() - before.height()));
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

// The line of the font with room above its accents and below its descenders,
// and the grid line: 18 at the toolkit's default font (a 14-pixel line).
constexpr int kRowPadding = 4;

void fitRows(QTableView* table, int designedHeight)
{
    table->verticalHeader()->setDefaultSectionSize(
        std::max(designedHeight, table->fontMetrics().height() + kRowPadding));
}

// Fits the rows again when the table's font changes.
class RowsFollowFont final : public QObject {
public:
    RowsFollowFont(QTableView* table, int designedHeight) : QObject(table), designedHeight_(designedHeight)
    {
        table->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange)
            fitRows(static_cast<QTableView*>(watched), designedHeight_);
        return false;
    }

private:
    int designedHeight_;
};

void keepBarsWhole(QMainWindow* window)
{
    int need = window->menuBar()->sizeHint().width();
    for (const QToolBar* bar : window->findChildren<QToolBar*>())
        need = std::max(need, bar->sizeHint().width());
    window->setMinimumWidth(need);
}

// Widens the window again once a new font has reached its bars.
class BarsFollowFont final : public QObject {
public:
    explicit BarsFollowFont(QMainWindow* window) : QObject(window), window_(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared as a plain widget: while the window is being destroyed it
        // is no main window any more, and its children's events still come.
        if (watched == window_.data() && event->type() == QEvent::FontChange)
            QTimer::singleShot(0, this, [this] {
                if (auto* window = qobject_cast<QMainWindow*>(window_.data()))
                    keepBarsWhole(window);
            });
        return false;
    }

private:
    QPointer<QWidget> window_;
};

} // namespace

void KeepBarsWhole(QMainWindow* window)
{
    keepBarsWhole(window);
    new BarsFollowFont(window);
}

void FitRowHeights(QTableView* table, int designedHeight)
{
    fitRows(table, designedHeight);
    new RowsFollowFont(table, designedHeight);
}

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
