/*
 * A bar with two states that share one label and one row of buttons: showCopies lists conflict
 * copies with merge and later, showMerged turns the same bar into a report with undo and close.
 * The paths told of are held in shown_; the later button adds them to putOff_, which showCopies
 * consults the next time. Both live in memory only, so a copy put off stays so just as long as
 * this object.
 */
#include "windows/sync/ConflictBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "appkit/LocaleText.h"
#include "windowkit/Cp1252.h"

ConflictBar::ConflictBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("conflictBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette look = palette();
    // Ground and text colour are set together, so that the text stays readable under a dark theme.
    look.setColor(QPalette::Window, QColor(0xFF, 0xF4, 0xCE));
    look.setColor(QPalette::WindowText, Qt::black);
    setPalette(look);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("conflictText"));
    text_->setWordWrap(true);
    // File names and reports appear literally, even where they contain something like a tag.
    text_->setTextFormat(Qt::PlainText);
    row->addWidget(text_, 1);
    merge_ = new QPushButton(tr("Zusammenführen…"), this);
    merge_->setObjectName(QStringLiteral("conflictMergeButton"));
    row->addWidget(merge_);
    undo_ = new QPushButton(tr("Rückgängig"), this);
    undo_->setObjectName(QStringLiteral("conflictUndoButton"));
    row->addWidget(undo_);
    later_ = new QPushButton(tr("Später"), this);
    later_->setObjectName(QStringLiteral("conflictLaterButton"));
    row->addWidget(later_);

    connect(merge_, &QPushButton::clicked, this, &ConflictBar::mergeRequested);
    // Hidden before the signal goes out: a slot that calls showMerged or showCopies then has the
    // last word on whether the bar is seen.
    connect(undo_, &QPushButton::clicked, this, [this] {
        hide();
        emit undoRequested();
    });
    connect(later_, &QPushButton::clicked, this, &ConflictBar::putOff);
    hide();
}

QString ConflictBar::TextFor(const std::vector<ConflictCopy>& copies)
{
    QStringList lines;
    // One arg() call with all four texts fills the markers in a single pass, so a "%1" inside a
    // file name is not taken for a marker.
    for (const ConflictCopy& copy : copies)
        lines << tr("%1 hat am %2 die Konfliktkopie „%3“ hinterlassen (%4).")
                     .arg(FromCp1252(SyncEngineName(copy.Engine)), ConflictTimeShown(copy),
                          FromPath(ConflictFileName(copy)),
                          copy.OfListFile ? tr("Listendatei") : tr("Schlüsseldatei"));
    return lines.join(QLatin1Char('\n'));
}

void ConflictBar::showCopies(const std::vector<ConflictCopy>& copies)
{
    shown_.clear();
    bool anyNew = false;
    for (const ConflictCopy& copy : copies) {
        shown_.push_back(copy.Path);
        // A single new copy brings back the whole list: with A put off and B new, both are shown,
        // and "Später" then puts off both.
        anyNew = anyNew || !putOff_.count(copy.Path);
    }
    if (copies.empty() || !anyNew) {
        hide();
        return;
    }
    text_->setText(TextFor(copies));
    merge_->show();
    later_->show();
    later_->setText(tr("Später"));
    undo_->hide();
    show();
}

void ConflictBar::showMerged(const QString& report, bool undoable)
{
    // The button now reading "Schließen" still runs putOff; with no paths here it only hides the
    // bar.
    shown_.clear();
    text_->setText(report);
    merge_->hide();
    undo_->setVisible(undoable);
    later_->setText(tr("Schließen"));
    later_->show();
    show();
}

QString ConflictBar::text() const
{
    return text_->text();
}

void ConflictBar::putOffCopy(const std::string& path)
{
    putOff_.insert(path);
}

void ConflictBar::putOff()
{
    putOff_.insert(shown_.begin(), shown_.end());
    hide();
}
