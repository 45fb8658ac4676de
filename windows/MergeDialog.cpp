/*
 * Builds a form from a merge plan, section by section, and reads the user's answers back out of
 * its controls. A section is built only when the plan has something for it; otherwise its control
 * pointer stays null, and choices() tests for that. Row n of a table stands for element n of the
 * matching vector in plan_, so rows must not be sorted, added or removed after they are filled.
 * Nothing is merged here, and choices() does not look at whether the dialog was accepted.
 */
#include "MergeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"

namespace {

// A record in one line, as the table shows it.
QString RecordText(const KeyRecord& record)
{
    QStringList fields;
    // Empty fields are kept, so the position of a text tells which field it is: group 2 with "A",
    // "B" and two empty fields still shows three separators.
    for (const std::string* field : {&record.Manufacturer, &record.Program, &record.Key, &record.Remark})
        fields << FromCp1252(*field);
    // The number is put in before the fields are appended, so a "%1" inside a record's text stays
    // as it is.
    return QStringLiteral("Gruppe %1: ").arg(record.Group) + fields.join(QStringLiteral(" | "));
}

// The caller must fill every cell. Editing and selecting are switched off, so a table holds no
// answer of its own: the answers sit in the combo boxes placed in its last column.
QTableWidget* ChoiceTable(QWidget* owner, const QString& name, const QStringList& captions, int rows)
{
    auto* table = new QTableWidget(rows, static_cast<int>(captions.size()), owner);
    table->setObjectName(name);
    table->setAccessibleName(name);
    table->setHorizontalHeaderLabels(captions);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setToolTip(text);
    return item;
}

} // namespace

const QStringList& MergeDialog::TakeCaptions()
{
    // Built on the first call and kept for the program's run, so the returned reference stays
    // valid. The order matters beyond display, because choices() casts a combo box index straight
    // to Take.
    static const QStringList captions{QStringLiteral("aus der Liste"), QStringLiteral("aus der Kopie"),
                                      QStringLiteral("beide")};
    return captions;
}

// The plan is copied into plan_ because choices() needs it later; `copy` is read only while the
// dialog is being built.
MergeDialog::MergeDialog(QWidget* owner, const ConflictCopy& copy, const MergePlan& plan)
    : QDialog(owner), plan_(plan)
{
    setObjectName(QStringLiteral("mergeDialog"));
    setWindowTitle(QStringLiteral("Zusammenführen"));
    auto* layout = new QVBoxLayout(this);
    // All three texts go into one arg call, which replaces them in a single pass: a "%2" in the
    // file name is not taken for a placeholder.
    auto* intro = new QLabel(QStringLiteral("Konfliktkopie „%1“ von %2, %3")
                                 .arg(FromPath(ConflictFileName(copy)), FromCp1252(SyncEngineName(copy.Engine)),
                                      FromCp1252(ConflictTimeText(copy))),
                             this);
    // A label guesses its format by default; plain text keeps a file name that looks like markup
    // readable as it is.
    intro->setTextFormat(Qt::PlainText);
    layout->addWidget(intro);

    addOnlyInCopy(layout);
    addDiffering(layout);
    // For a copy of the list file itself, no count of entries that exist only in the list is
    // shown.
    if (!copy.OfListFile) {
        auto* kept = new QLabel(QStringLiteral("Nur in der Liste: %1 Einträge, sie bleiben erhalten.")
                                    .arg(plan.OnlyInList), this);
        kept->setObjectName(QStringLiteral("onlyInListLabel"));
        layout->addWidget(kept);
    }
    addSettings(layout);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* merge = buttons->addButton(QStringLiteral("Zusammenführen"), QDialogButtonBox::AcceptRole);
    merge->setObjectName(QStringLiteral("mergeButton"));
    merge->setDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(760, 480);
}

void MergeDialog::addOnlyInCopy(QVBoxLayout* layout)
{
    if (plan_.OnlyInCopy.empty() && plan_.GroupsOnlyInCopy.empty())
        return;
    // One table serves both kinds. Records come first: with 0 records and 3 groups it gets 3 group
    // rows, while with any record present it lists the records alone.
    const bool groups = plan_.OnlyInCopy.empty();
    const int count = static_cast<int>(groups ? plan_.GroupsOnlyInCopy.size() : plan_.OnlyInCopy.size());
    // Set only past the early return above, so a null pointer means that the plan has nothing
    // found only in the copy.
    takeOnlyInCopyCheck = new QCheckBox(
        groups ? QStringLiteral("Nur in der Kopie: %1 Gruppen, werden angefügt").arg(count)
               : QStringLiteral("Nur in der Kopie: %1 Einträge &übernehmen (belegte Nummern erhalten neue)").arg(count),
        this);
    takeOnlyInCopyCheck->setObjectName(QStringLiteral("takeOnlyInCopyCheck"));
    // For groups the box is also disabled, so this tick is what choices() will report for them.
    takeOnlyInCopyCheck->setChecked(true);
    // Groups of a list file copy are always taken: a merge never drops one.
    takeOnlyInCopyCheck->setEnabled(!groups);
    layout->addWidget(takeOnlyInCopyCheck);
    auto* table = ChoiceTable(this, QStringLiteral("onlyInCopyTable"),
                              {groups ? QStringLiteral("Gruppe") : QStringLiteral("Eintrag")}, count);
    for (int row = 0; row < count; ++row) {
        const size_t i = static_cast<size_t>(row);
        table->setItem(row, 0, Cell(groups ? FromCp1252(plan_.GroupsOnlyInCopy[i])
                                           : QStringLiteral("%1 – ").arg(plan_.OnlyInCopy[i].Id) +
                                                 RecordText(plan_.OnlyInCopy[i].Record)));
    }
    layout->addWidget(table, 1);
}

void MergeDialog::addDiffering(QVBoxLayout* layout)
{
    if (plan_.Differing.empty())
        return;
    auto* caption = new QLabel(
        QStringLiteral("Gleiche Nummer, anderer Inhalt: %1 Einträge").arg(plan_.Differing.size()), this);
    layout->addWidget(caption);
    differingTable = ChoiceTable(this, QStringLiteral("differingTable"),
                                 {QStringLiteral("Nr."), QStringLiteral("In der Liste"),
                                  QStringLiteral("In der Kopie"), QStringLiteral("Behalten")},
                                 static_cast<int>(plan_.Differing.size()));
    for (int row = 0; row < differingTable->rowCount(); ++row) {
        const DifferingRecord& record = plan_.Differing[static_cast<size_t>(row)];
        differingTable->setItem(row, 0, Cell(QString::number(record.Id)));
        differingTable->setItem(row, 1, Cell(RecordText(record.InList)));
        differingTable->setItem(row, 2, Cell(RecordText(record.InCopy)));
        auto* choice = new QComboBox(differingTable);
        choice->addItems(TakeCaptions());
        // Preselecting by the enum's value works only while Take::Both equals the position of
        // "beide" in TakeCaptions().
        choice->setCurrentIndex(static_cast<int>(Take::Both));
        choice->setAccessibleName(QStringLiteral("Behalten für Nr. %1").arg(record.Id));
        differingTable->setCellWidget(row, 3, choice);
    }
    caption->setBuddy(differingTable);
    // Stretch 2 against 1 for the other tables gives this one the larger share of spare height.
    layout->addWidget(differingTable, 2);
}

void MergeDialog::addSettings(QVBoxLayout* layout)
{
    if (plan_.Settings.empty())
        return;
    auto* caption = new QLabel(QStringLiteral("Einstellungen, die sich unterscheiden:"), this);
    layout->addWidget(caption);
    settingsTable = ChoiceTable(this, QStringLiteral("settingsTable"),
                                {QStringLiteral("Eintrag"), QStringLiteral("In der Liste"),
                                 QStringLiteral("In der Kopie"), QStringLiteral("Behalten")},
                                static_cast<int>(plan_.Settings.size()));
    for (int row = 0; row < settingsTable->rowCount(); ++row) {
        const SettingDifference& setting = plan_.Settings[static_cast<size_t>(row)];
        settingsTable->setItem(row, 0, Cell(FromCp1252(setting.Section + " / " + setting.Key)));
        settingsTable->setItem(row, 1, Cell(FromCp1252(setting.InList)));
        settingsTable->setItem(row, 2, Cell(FromCp1252(setting.InCopy)));
        auto* choice = new QComboBox(settingsTable);
        // A setting has one value, so "beide" is not offered. The first item added to an empty
        // combo box becomes current, which makes the list's value the default.
        choice->addItems({TakeCaptions().at(0), TakeCaptions().at(1)});
        choice->setAccessibleName(FromCp1252(setting.Key));
        settingsTable->setCellWidget(row, 3, choice);
    }
    caption->setBuddy(settingsTable);
    layout->addWidget(settingsTable, 1);
}

MergeChoices MergeDialog::choices() const
{
    MergeChoices choices;
    // Without the check box, TakeOnlyInCopy keeps the value that MergeChoices starts with.
    if (takeOnlyInCopyCheck)
        choices.TakeOnlyInCopy = takeOnlyInCopyCheck->isChecked();
    // The null test belongs to the loop condition, so a missing table simply gives no rows.
    for (int row = 0; differingTable && row < differingTable->rowCount(); ++row) {
        // The cast is unchecked: it relies on addDiffering() having put a QComboBox into column 3
        // of every row.
        const auto* choice = static_cast<QComboBox*>(differingTable->cellWidget(row, 3));
        // The answer is stored under the record's id, not its row: id 17 in row 0 with "aus der
        // Kopie" chosen gives Differing[17] the Take of value 1.
        choices.Differing[plan_.Differing[static_cast<size_t>(row)].Id] = static_cast<Take>(choice->currentIndex());
    }
    for (int row = 0; settingsTable && row < settingsTable->rowCount(); ++row) {
        const auto* choice = static_cast<QComboBox*>(settingsTable->cellWidget(row, 3));
        const SettingDifference& setting = plan_.Settings[static_cast<size_t>(row)];
        // Only settings to be taken from the copy are noted; one that is absent from the set stays
        // as the list has it.
        if (choice->currentIndex() == 1)
            choices.SettingsFromCopy.insert({setting.Section, setting.Key});
    }
    return choices;
}
