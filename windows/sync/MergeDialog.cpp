/*
 * Lays a merge plan out as a dialog and reads the user's decisions back from its controls; it
 * carries out no merge itself. The constructor adds the sections from top to bottom, and a section
 * with nothing to show creates no controls, which choices() has to allow for. Controls are tied to
 * the plan by position alone: differing record i has table rows 2i and 2i+1 and the combo box
 * differingChoices_[i], and settings row r stands for plan_.Settings[r]. The order of the plan's
 * entries must therefore not change while the dialog lives.
 */
#include "windows/sync/MergeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "appkit/ErrorText.h"
#include "appkit/LocaleText.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"

namespace {

// "1 Eintrag", "2 Einträge".
QString Entries(size_t n)
{
    return n == 1 ? QCoreApplication::translate("MergeDialog", "1 Eintrag")
                  : QCoreApplication::translate("MergeDialog", "%1 Einträge").arg(CountText(qint64(n)));
}

// A record in one line, as the table of records only in the copy shows it.
QString RecordText(const KeyRecord& record)
{
    QStringList fields;
    for (const std::string* field : {&record.Manufacturer, &record.Program, &record.Key, &record.Remark})
        fields << FromCp1252(*field);
    // The fields go in last, so a "%1" in a record's own text is not replaced. An empty field
    // keeps its place between the bars.
    return QCoreApplication::translate("MergeDialog", "Gruppe %1: %2").arg(record.Group).arg(fields.join(QStringLiteral(" | ")));
}

// The group and the four fields of a record, one per column.
QStringList FieldsOf(const KeyRecord& record)
{
    // The order must match the table's columns from GroupColumn on: both addDiffering and
    // fillDiffering reach a field's column as GroupColumn + field.
    QStringList fields{QString::number(record.Group)};
    for (const std::string* field : {&record.Manufacturer, &record.Program, &record.Key, &record.Remark})
        fields << FromCp1252(*field);
    return fields;
}

// Makes an empty table whose cells can be neither edited nor selected; decisions are made only in
// the widgets placed in its choice column. The caller fills the rows.
QTableWidget* ChoiceTable(QWidget* owner, const QString& name, const QStringList& captions, int rows)
{
    auto* table = new QTableWidget(rows, static_cast<int>(captions.size()), owner);
    table->setObjectName(name);
    table->setAccessibleName(name);
    table->setHorizontalHeaderLabels(captions);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(false);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* Cell(const QString& text)
{
    // The table owns the item once setItem has been called. The tool tip holds the whole text, as
    // SizeColumns may make the column narrower than it.
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

// A field that says something else on the other side: bold on a warm ground,
// so that it stands out without colour too.
void MarkDifferent(QTableWidgetItem* item)
{
    // Call it after the item has its text: the new tool tip is built from that text and replaces
    // the one Cell gave.
    QFont font = item->font();
    font.setBold(true);
    item->setFont(font);
    item->setBackground(QColor(0xFF, 0xE0, 0x8A));
    item->setForeground(Qt::black);
    item->setToolTip(QCoreApplication::translate("MergeDialog", "%1 (anders als auf der anderen Seite)").arg(item->text()));
}

// The choice in a cell, at its own height in the middle of the cell.
QWidget* Centred(QWidget* control)
{
    // Made without a parent, as setCellWidget hands it to the table. It becomes the control's
    // parent, which is how addDiffering measures it and why choices() searches below the cell
    // widget for the combo box.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(2, 0, 2, 0);
    column->addWidget(control, 0, Qt::AlignVCenter);
    return holder;
}

// The columns sized to their contents, every field column at most `widest`
// wide (its whole text in the tool tip), the choice column as wide as its control.
void SizeColumns(QTableWidget* table, int firstField, int choiceColumn, int choiceWidth, int widest)
{
    // Measuring comes first, since the limits below only correct the measured widths. Columns
    // before firstField keep their full width.
    table->resizeColumnsToContents();
    for (int column = firstField; column < table->columnCount(); ++column)
        table->setColumnWidth(column, std::min(table->columnWidth(column), widest));
    // The grid line takes a pixel of the cell.
    const int cell = choiceWidth + (table->showGrid() ? 1 : 0);
    // With a control 120 wide and grid lines on, the column gets at least 121.
    table->setColumnWidth(choiceColumn, std::max(table->columnWidth(choiceColumn), cell));
    // Fixed, so that the user cannot drag the column narrower than its control.
    table->horizontalHeader()->setSectionResizeMode(choiceColumn, QHeaderView::Fixed);
}

} // namespace

QStringList MergeDialog::TakeCaptions()
{
    // The order is binding: choices() casts a combo box index straight to Take, and addSettings
    // uses the first two captions as list (0) and copy (1).
    return {tr("aus der Liste"), tr("aus der Kopie"), tr("beide")};
}

MergeDialog::MergeDialog(QWidget* owner, const ConflictCopy& copy, const MergePlan& plan)
    : QDialog(owner), plan_(plan)
{
    setObjectName(QStringLiteral("mergeDialog"));
    setWindowTitle(tr("Zusammenführen"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(tr("Konfliktkopie „%1“ von %2, %3")
                                 .arg(FromPath(ConflictFileName(copy)), FromCp1252(SyncEngineName(copy.Engine)),
                                      ConflictTimeShown(copy)),
                             this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    addNotRecords(layout);
    addOnlyInCopy(layout);
    addDiffering(layout);
    if (!copy.OfListFile) {
        auto* kept = new QLabel(plan.OnlyInList == 1
                                    ? tr("Nur in der Liste: 1 Eintrag, er bleibt erhalten.")
                                    : tr("Nur in der Liste: %1, sie bleiben erhalten.")
                                          .arg(Entries(plan.OnlyInList)),
                                this);
        kept->setObjectName(QStringLiteral("onlyInListLabel"));
        layout->addWidget(kept);
    }
    addSettings(layout);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* merge = buttons->addButton(tr("Zusammenführen"), QDialogButtonBox::AcceptRole);
    merge->setObjectName(QStringLiteral("mergeButton"));
    merge->setDefault(true);
    QPushButton* cancel = buttons->addButton(tr("Abbruch"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Comes last, because openingSize measures the tables and the layout as they stand once every
    // section is in.
    resize(openingSize());
}

void MergeDialog::addNotRecords(QVBoxLayout* layout)
{
    if (plan_.NotRecords == 0)
        return;
    notRecordsLabel = new QLabel(StoreText(NotRecordsMessage(plan_.NotRecords)) + QLatin1Char('.'), this);
    notRecordsLabel->setObjectName(QStringLiteral("notRecordsLabel"));
    notRecordsLabel->setWordWrap(true);
    layout->addWidget(notRecordsLabel);
}

void MergeDialog::addOnlyInCopy(QVBoxLayout* layout)
{
    if (plan_.OnlyInCopy.empty() && plan_.GroupsOnlyInCopy.empty())
        return;
    // The table shows one kind of entry: records if the copy has some of its own, otherwise
    // groups.
    const bool groups = plan_.OnlyInCopy.empty();
    const size_t count = groups ? plan_.GroupsOnlyInCopy.size() : plan_.OnlyInCopy.size();
    takeOnlyInCopyCheck = new QCheckBox(
        groups ? (count == 1 ? tr("Nur in der Kopie: 1 Gruppe, wird angefügt")
                             : tr("Nur in der Kopie: %1 Gruppen, werden angefügt").arg(count))
               : tr("Nur in der Kopie: %1 &übernehmen (neue Nummer, wo belegt)").arg(Entries(count)),
        this);
    takeOnlyInCopyCheck->setObjectName(QStringLiteral("takeOnlyInCopyCheck"));
    // Accepting the dialog untouched takes what only the copy has. When the box is disabled for
    // groups, choices() still reads it as checked.
    takeOnlyInCopyCheck->setChecked(true);
    // Groups of a list file copy are always taken: a merge never drops one.
    takeOnlyInCopyCheck->setEnabled(!groups);
    layout->addWidget(takeOnlyInCopyCheck);
    auto* table = ChoiceTable(this, QStringLiteral("onlyInCopyTable"),
                              {groups ? tr("Gruppe") : tr("Eintrag")}, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        table->setItem(static_cast<int>(i), 0,
                       Cell(groups ? FromCp1252(plan_.GroupsOnlyInCopy[i])
                                   : QStringLiteral("%1 – %2")
                                         .arg(plan_.OnlyInCopy[i].Id)
                                         .arg(RecordText(plan_.OnlyInCopy[i].Record))));
    }
    layout->addWidget(table, 1);
}

void MergeDialog::addDiffering(QVBoxLayout* layout)
{
    if (plan_.Differing.empty())
        return;
    auto* caption = new QLabel(tr("Gleiche Nummer, anderer Inhalt: %1 (Unterschiede hervorgehoben)")
                                   .arg(Entries(plan_.Differing.size())),
                               this);
    caption->setObjectName(QStringLiteral("differingLabel"));
    caption->setWordWrap(true);
    layout->addWidget(caption);
    // Each record takes two rows, the list's version above the copy's: three records make six
    // rows.
    differingTable = ChoiceTable(this, QStringLiteral("differingTable"),
                                 {tr("Nr."), tr("Behalten"), tr("Fassung"),
                                  tr("Gruppe"), tr("Hersteller"), tr("Programm"),
                                  tr("Schlüssel"), tr("Bemerkung")},
                                 static_cast<int>(2 * plan_.Differing.size()));
    // The rows must be filled before the widths are worked out below. The early return above
    // ensures at least one record, so differingChoices_.front() exists.
    for (size_t i = 0; i < plan_.Differing.size(); ++i)
        fillDiffering(static_cast<int>(i));
    // The fields that differ anywhere stand first, so that the differences show at the opening width.
    QHeaderView* header = differingTable->horizontalHeader();
    std::vector<int> differing;
    for (int column = GroupColumn; column < differingTable->columnCount(); ++column) {
        const auto differs = [&](const DifferingRecord& record) {
            const int field = column - GroupColumn;
            return FieldsOf(record.InList).at(field) != FieldsOf(record.InCopy).at(field);
        };
        // One record with a difference in this field is enough to bring the whole column forward.
        if (std::any_of(plan_.Differing.begin(), plan_.Differing.end(), differs)) {
            // Moves only the position on screen; setItem and the widths go on using the original
            // column numbers. If Programm and Schlüssel differ, they move to GroupColumn and
            // GroupColumn + 1, followed by Gruppe, Hersteller and Bemerkung. The visual index is
            // asked afresh each time, as an earlier move shifts the columns behind it.
            header->moveSection(header->visualIndex(column), GroupColumn + static_cast<int>(differing.size()));
            differing.push_back(column);
        }
    }
    // Every combo box here holds the same captions, so the first one's holder gives the width for
    // all.
    const int choiceWidth = differingChoices_.front()->parentWidget()->sizeHint().width();
    const int widest = 20 * fontMetrics().averageCharWidth();
    SizeColumns(differingTable, GroupColumn, ChoiceColumn, choiceWidth, widest);
    // A field that differs gets more room: a key that differs in its last block shows it.
    for (const int column : differing) {
        // Measured again, because SizeColumns has already cut the column to `widest`. At an
        // average character width of 7, other fields end at 140 pixels and a differing one at 420.
        differingTable->resizeColumnToContents(column);
        differingTable->setColumnWidth(column, std::min(differingTable->columnWidth(column), 3 * widest));
    }
    caption->setBuddy(differingTable);
    layout->addWidget(differingTable, 2);
}

void MergeDialog::fillDiffering(int index)
{
    const DifferingRecord& record = plan_.Differing[static_cast<size_t>(index)];
    // Record 2 gets rows 4 and 5.
    const int top = 2 * index;
    // Number and choice belong to the record rather than to one version, so their cells cover both
    // rows and are set only in the upper one.
    differingTable->setSpan(top, NumberColumn, 2, 1);
    differingTable->setSpan(top, ChoiceColumn, 2, 1);
    differingTable->setItem(top, NumberColumn, Cell(QString::number(record.Id)));
    differingTable->setItem(top, VersionColumn, Cell(tr("In der Liste")));
    differingTable->setItem(top + 1, VersionColumn, Cell(tr("In der Kopie")));
    const QStringList inList = FieldsOf(record.InList);
    const QStringList inCopy = FieldsOf(record.InCopy);
    for (int field = 0; field < inList.size(); ++field) {
        QTableWidgetItem* listCell = Cell(inList[field]);
        QTableWidgetItem* copyCell = Cell(inCopy[field]);
        if (inList[field] != inCopy[field]) {
            MarkDifferent(listCell);
            MarkDifferent(copyCell);
        }
        differingTable->setItem(top, GroupColumn + field, listCell);
        differingTable->setItem(top + 1, GroupColumn + field, copyCell);
    }
    auto* choice = new QComboBox;
    choice->addItems(TakeCaptions());
    // Starts at both versions, so that accepting without looking drops neither.
    choice->setCurrentIndex(static_cast<int>(Take::Both));
    choice->setAccessibleName(tr("Behalten für Nr. %1").arg(record.Id));
    differingTable->setCellWidget(top, ChoiceColumn, Centred(choice));
    // Appended in plan order, since choices() and differingChoice() find the combo box by the
    // record's index.
    differingChoices_.push_back(choice);
}

void MergeDialog::addSettings(QVBoxLayout* layout)
{
    if (plan_.Settings.empty())
        return;
    auto* caption = new QLabel(tr("Einstellungen, die sich unterscheiden:"), this);
    layout->addWidget(caption);
    settingsTable = ChoiceTable(this, QStringLiteral("settingsTable"),
                                {tr("Eintrag"), tr("Behalten"), tr("In der Liste"),
                                 tr("In der Kopie")},
                                static_cast<int>(plan_.Settings.size()));
    int choiceWidth = 0;
    for (int row = 0; row < settingsTable->rowCount(); ++row) {
        const SettingDifference& setting = plan_.Settings[static_cast<size_t>(row)];
        settingsTable->setItem(row, EntryColumn, Cell(FromCp1252(setting.Section + " / " + setting.Key)));
        settingsTable->setItem(row, InListColumn, Cell(FromCp1252(setting.InList)));
        settingsTable->setItem(row, InCopyColumn, Cell(FromCp1252(setting.InCopy)));
        auto* choice = new QComboBox;
        // A setting can have only one value, so "beide" is not offered. The first caption is
        // current from the start, which means the list's value stays unless the user changes it.
        choice->addItems({TakeCaptions().at(0), TakeCaptions().at(1)});
        choice->setAccessibleName(FromCp1252(setting.Key));
        QWidget* holder = Centred(choice);
        settingsTable->setCellWidget(row, SettingChoiceColumn, holder);
        // The widest holder of all rows counts, as they share one column.
        choiceWidth = std::max(choiceWidth, holder->sizeHint().width());
        // SizeColumns sets widths only, so a row too low for its combo box is raised here.
        settingsTable->setRowHeight(row, std::max(settingsTable->rowHeight(row), holder->sizeHint().height()));
    }
    // The limit starts at the list's value; the entry's name, standing before it, is shown in
    // full.
    SizeColumns(settingsTable, InListColumn, SettingChoiceColumn, choiceWidth, 32 * fontMetrics().averageCharWidth());
    caption->setBuddy(settingsTable);
    layout->addWidget(settingsTable, 1);
}

QComboBox* MergeDialog::differingChoice(int row) const
{
    // Either row of a record leads to its combo box: rows 4 and 5 both give index 2. The test for
    // a negative row is needed because -1 / 2 is 0 and would otherwise return the first one.
    const size_t index = static_cast<size_t>(row / 2);
    return row >= 0 && index < differingChoices_.size() ? differingChoices_[index] : nullptr;
}

QSize MergeDialog::openingSize() const
{
    // Takes the widest table, counting its frame and a vertical scroll bar, so that no column is
    // hidden at first where the screen has room. A table needing 900 with margins of 9 on each
    // side gives 918; smaller contents open at 760 by 480 or at the layout's own hint.
    int wide = 0;
    for (const QTableWidget* table : findChildren<QTableWidget*>())
        wide = std::max(wide, table->horizontalHeader()->length() + 2 * table->frameWidth()
                                  + table->verticalScrollBar()->sizeHint().width());
    const QMargins margins = layout()->contentsMargins();
    QSize size(std::max({760, wide + margins.left() + margins.right(), sizeHint().width()}),
               std::max(480, sizeHint().height()));
    // Room for the window frame, which the screen's area does not leave out.
    if (const QScreen* shown = screen())
        size = size.boundedTo(shown->availableGeometry().size() - QSize(16, 48));
    return size;
}

MergeChoices MergeDialog::choices() const
{
    // Reads the controls as they stand now, so call it after the dialog was accepted and before it
    // is destroyed. Sections that were not built leave their part of the result at its default.
    MergeChoices choices;
    if (takeOnlyInCopyCheck)
        choices.TakeOnlyInCopy = takeOnlyInCopyCheck->isChecked();
    // From here on the decision is filed under the record's number, no longer under its position
    // in the table.
    for (size_t i = 0; i < differingChoices_.size(); ++i)
        choices.Differing[plan_.Differing[i].Id] = static_cast<Take>(differingChoices_[i]->currentIndex());
    // The table's pointer is part of the condition, so without differing settings the loop body
    // never runs.
    for (int row = 0; settingsTable && row < settingsTable->rowCount(); ++row) {
        const auto* choice = settingsTable->cellWidget(row, SettingChoiceColumn)->findChild<QComboBox*>();
        const SettingDifference& setting = plan_.Settings[static_cast<size_t>(row)];
        // Only settings to be taken from the copy are noted; one that is absent from the set keeps
        // the list's value.
        if (choice->currentIndex() == 1)
            choices.SettingsFromCopy.insert({setting.Section, setting.Key});
    }
    return choices;
}
