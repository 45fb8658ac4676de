/*
 * Measures whether the texts in a laid-out window can be read in full and describes each fault in
 * one line. TextFaults walks the visible controls: captionOf gives a caption and the rectangle it
 * needs, which is then held against the control's width, its siblings and the designed gap.
 * heightFaults makes a second walk for text lines and table rows lower than the font, and the menu
 * bar is checked last. Geometry is read as it stands, so the window must have its final size and
 * font before the call.
 */
#include "tests/support/TextFaults.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QToolButton>
#include <QVariant>

#include "windowkit/TextFit.h"

namespace {

QString shownText(QString text)
{
    // A mnemonic marker takes no room; "&&" shows one '&'.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // The placeholder keeps a doubled '&' from being removed with the single ones: "Cut && &Paste"
    // becomes "Cut & Paste".
    text.remove(QLatin1Char('&'));
    return text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QString describe(const QWidget* control, const QString& text)
{
    // A control without an object name is called by its class, so that a fault line still tells
    // what kind it is.
    const QString name = control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                          : control->objectName();
    return QStringLiteral("%1 \"%2\"").arg(name, text);
}

// The width a push button needs for its text to lie within the part the style
// draws text in. Its size hint would also hold the style's preferred minimum,
// wider than designed buttons whose text fits.
int pushButtonNeed(const QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // The default flags go into the option because a style may set aside room for the default
    // frame, which narrows the contents.
    if (button->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button->autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // What the style takes around the contents is added to the text. With a text of 60 pixels, a
    // button of 100 and contents of 88, the need is 60 + 100 - 88 = 72; it exceeds the button's
    // width exactly when the text exceeds the contents.
    int need = button->fontMetrics().horizontalAdvance(shownText(button->text())) + button->width() - contents.width();
    if (!button->icon().isNull())
        need += button->iconSize().width() + 4;
    return need;
}

// The caption of a text control and the part of the control its text needs;
// an empty caption for controls that show no text of the program's own.
struct Caption {
    QString text;
    QRect need;   // in the parent's coordinates
};

Caption captionOf(const QWidget* control)
{
    // The place is relative to the parent, as are the siblings' geometries, so TextFaults can
    // compare the two directly.
    const QRect place = control->geometry();
    const int textHeight = control->fontMetrics().height();
    // Captions sit on the control's vertical middle.
    const int textTop = place.top() + (place.height() - textHeight) / 2;
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // A wrapped label has no single line whose width could be required, so it counts as having
        // no caption.
        if (label->text().isEmpty() || label->wordWrap())
            return {};
        return {label->text(), QRect(place.left(), textTop, label->sizeHint().width(), textHeight)};
    }
    // Push buttons must be asked for before the general button case below, which would also match
    // them and use the size hint.
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        if (button->text().isEmpty())
            return {};
        // The full height is claimed, so a sibling that touches the button anywhere within the
        // needed width counts as covering it.
        return {button->text(), QRect(place.left(), place.top(), pushButtonNeed(button), place.height())};
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        if (button->text().isEmpty())
            return {};
        // An icon-only tool button may carry a text that it does not draw.
        if (const auto* tool = qobject_cast<const QToolButton*>(control); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        return {button->text(), QRect(place.left(), textTop, button->sizeHint().width(), textHeight)};
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(control)) {
        if (box->title().isEmpty())
            return {};
        // Only the strip of the title is claimed, so siblings placed over the lower part of the
        // box do not count as covering it.
        return {box->title(), QRect(place.left(), place.top(), box->minimumSizeHint().width(), textHeight)};
    }
    return {};
}

// The height of the part of `control` its text is drawn in (and cut to), or
// -1 for a control that draws no text line of its own.
int textLineHeight(const QWidget* control)
{
    QStyle* style = control->style();
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(edit);
        // A frameless edit must pass a width of zero, or the style would take off a frame that is
        // not drawn.
        option.lineWidth = edit->hasFrame() ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        const QRect contents = style->subElementRect(QStyle::SE_LineEditContents, &option, edit);
        // Text margins lie inside the contents and are lost to the text, so they are taken off as
        // well.
        return contents.marginsRemoved(edit->textMargins()).height();
    }
    if (const auto* box = qobject_cast<const QComboBox*>(control)) {
        if (box->isEditable())
            return -1;   // its line edit is looked at by itself
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.frame = box->hasFrame();
        return style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).height();
    }
    if (const auto* button = qobject_cast<const QPushButton*>(control)) {
        if (button->text().isEmpty())
            return -1;
        QStyleOptionButton option;
        option.initFrom(button);
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, button).height();
    }
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
        return static_cast<const QAbstractButton*>(control)->text().isEmpty() ? -1 : control->height();
    // Wrapped labels and labels showing a pixmap have no single text line to measure.
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull() ? -1 : control->height();
    return -1;
}

// A fault for each control of `window` whose text line is lower than the
// font's, so that accents above or descenders below are cut, and for each
// table whose rows are.
QStringList heightFaults(QWidget* window)
{
    QStringList faults;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Menus and dialogs below the window are windows of their own and are not part of its
        // layout.
        if (!control->isVisibleTo(window) || control->isWindow())
            continue;
        const int need = control->fontMetrics().height();
        const int line = textLineHeight(control);
        // The -1 of controls without a text line is passed over, while a height of 0 is a fault.
        if (line >= 0 && line < need)
            faults << QStringLiteral("%1 shows its text %2 pixels high, the font needs %3")
                          .arg(describe(control, QString()))
                          .arg(line)
                          .arg(need);
        if (const auto* table = qobject_cast<const QTableView*>(control)) {
            const QHeaderView* rows = table->verticalHeader();
            // The first row stands for all of them, and an empty table is judged by its default
            // height. The grid line takes one pixel: a section of 18 leaves 17 for the text.
            const int row = (rows->count() > 0 ? rows->sectionSize(0) : rows->defaultSectionSize())
                            - (table->showGrid() ? 1 : 0);
            if (row < need)
                faults << QStringLiteral("%1 has rows %2 pixels high, the font needs %3")
                              .arg(describe(control, QString()))
                              .arg(row)
                              .arg(need);
        }
    }
    return faults;
}

} // namespace

QStringList TextFaults(QWidget* window)
{
    QStringList faults;
    const QRect windowArea = window->rect();
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(window) || control->isWindow())
            continue;
        const QString name = control->objectName();
        // These are the names Qt gives the buttons that open a bar's overflow. Hidden ones were
        // skipped above, so one that gets here means that items did not fit.
        if (name == QLatin1String("qt_toolbar_ext_button") || name == QLatin1String("qt_menubar_ext_button"))
            faults << QStringLiteral("%1: a bar has no room for all its items").arg(name);
        // A control may sit several parents deep, so its corner is mapped to the window before the
        // comparison with the window's area.
        const QRect inWindow(control->mapTo(window, QPoint(0, 0)), control->size());
        const Caption caption = captionOf(control);
        const QString what = describe(control, caption.text.isEmpty() ? QString() : caption.text);
        // The whole control must lie inside: in a window 300 wide, one at x 290 with a width of 20
        // is reported.
        if (!windowArea.contains(inWindow))
            faults << QStringLiteral("%1 at %2,%3 %4x%5 leaves the window (%6x%7)")
                          .arg(what)
                          .arg(inWindow.x())
                          .arg(inWindow.y())
                          .arg(inWindow.width())
                          .arg(inWindow.height())
                          .arg(windowArea.width())
                          .arg(windowArea.height());
        // The checks from here on need a caption; bounds and overflow were checked for every
        // visible control.
        if (caption.text.isEmpty())
            continue;
        if (caption.need.width() > control->width())
            faults << QStringLiteral("%1 needs %2 pixels, has %3").arg(what).arg(caption.need.width()).arg(control->width());
        const QWidget* parent = control->parentWidget();
        for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == control || !other->isVisibleTo(window) || other->isWindow())
                continue;
            // The needed rectangle is compared, not the control's own, so controls may overlap
            // where no text lies. A caption wider than its control can reach into a neighbour
            // here.
            if (other->geometry().intersects(caption.need))
                faults << QStringLiteral("%1 is covered by %2").arg(what, describe(other, QString()));
        }
        // A caption that grew beyond its design keeps the designed room to
        // what follows it in its rows.
        const QVariant designed = control->property("keyhoardsDesignedGeometry");
        // Only controls wider than their designed rectangle are held to the gap; those without the
        // property are passed over.
        if (designed.isValid() && control->width() > designed.toRect().width()) {
            const int captionEnd = control->x() + caption.need.width();
            for (const QWidget* other : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (other == control || !other->isVisibleTo(window) || other->isWindow() || other->x() <= control->x())
                    continue;
                const QRect place = other->geometry();
                // One shared pixel row is enough, since bottom() is the last row inside a QRect.
                const bool sameRows = place.top() <= caption.need.bottom() && place.bottom() >= caption.need.top();
                // With x 10 and a need of 80 the caption ends at 90, so a neighbour at 92 leaves a
                // gap of 2. A negative gap is an overlap, which the loop above has reported
                // already.
                const int gap = other->x() - captionEnd;
                if (sameRows && gap >= 0 && gap < kCaptionGap)
                    faults << QStringLiteral("%1 keeps %2 pixels to %3, %4 designed")
                                  .arg(what)
                                  .arg(gap)
                                  .arg(describe(other, QString()))
                                  .arg(kCaptionGap);
            }
        }
    }
    faults << heightFaults(window);
    if (auto* bar = window->findChild<QMenuBar*>()) {
        for (QAction* action : bar->actions()) {
            const QRect place = bar->actionGeometry(action);
            // An action the bar could not place has an empty rectangle, so that is tested apart
            // from lying outside the bar.
            if (!action->isSeparator() && (place.isEmpty() || !bar->rect().contains(place)))
                faults << QStringLiteral("menu \"%1\" does not fit its bar").arg(shownText(action->text()));
        }
    }
    return faults;
}

QFont ScaledFont(const QFont& font, double scale)
{
    QFont scaled = font;
    // A font set in pixels reports a point size of -1, so each font is scaled in the unit it was
    // set in: 9 points by 1.5 give 13.5, while 13 pixels give 19.5, rounded to 20.
    if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * scale);
    else
        scaled.setPixelSize(qRound(font.pixelSize() * scale));
    return scaled;
}

