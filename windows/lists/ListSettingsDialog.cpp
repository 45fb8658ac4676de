/*
 * Edits a working copy of the list's settings and writes it back only on OK. fill() loads the copy
 * into entries_, selecting a row makes showEntry() put that entry into the fields, and the fields'
 * signals carry each edit back into entries_. The row in the group list, the index in entries_ and
 * the group's number are the same value, so rows and entries have to be added and removed
 * together. saveSettings() first lets refusal() look through the whole copy and only then builds
 * the settings from it.
 */
#include "windows/lists/ListSettingsDialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

#include "windowkit/Controls.h"
#include "appkit/ErrorText.h"
#include "windowkit/Cp1252.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "windowkit/Questions.h"
#include "windowkit/WindowPlace.h"
#include "store/base/Errors.h"
#include "store/base/Format.h"
#include "store/KeyList.h"

namespace {

// The first entry: the settings of records without a group.
QString NoGroup() { return QCoreApplication::translate("ListSettingsDialog", "(ohne Gruppe)"); }

// The placeholder is for the list row only; the entry itself keeps its empty name, and that is
// what gets saved.
QString groupCaption(const QString& name)
{
    return name.isEmpty() ? QCoreApplication::translate("ListSettingsDialog", "(ohne Namen)") : name;
}

// The actions the double-click combo offers, in the order of its items.
constexpr DoubleClickAction kDoubleClickChoices[] = {DoubleClickAction::OutputWindow, DoubleClickAction::Edit};

// The combo item of an action; -1 (no item) for one the combo does not offer.
int choiceOf(DoubleClickAction action)
{
    // Returns the position in the array, so Edit gives 1, the index of "Eintrag bearbeiten" in the
    // combo.
    for (int i = 0; i < static_cast<int>(std::size(kDoubleClickChoices)); ++i)
        if (kDoubleClickChoices[i] == action)
            return i;
    return -1;
}

} // namespace

ListSettingsDialog::ListSettingsDialog(QWidget* owner, KeyList& list) : QDialog(owner), list_(list)
{
    setWindowTitle(tr("Liste bearbeiten"));
    // The signals are connected at the end of buildControls(), so the row that fill() selects
    // already reaches showEntry() and fills the fields.
    buildControls();
    fill();
    create();
    PlaceWindow(this, {QSize(), false, Placement::CentredOverOwner()});
}

void ListSettingsDialog::buildControls()
{
    auto* top = new QFormLayout;
    titleEdit = new QLineEdit(this);
    titleEdit->setObjectName(QStringLiteral("title"));
    top->addRow(tr("&Titel"), titleEdit);
    doubleClick = new QComboBox(this);
    doubleClick->setObjectName(QStringLiteral("doubleClick"));
    // These items must stay in the order of kDoubleClickChoices, which is indexed by the combo's
    // position both when loading and when saving.
    doubleClick->addItems({tr("Ausgabe in Fenster"), tr("Eintrag bearbeiten")});
    top->addRow(tr("&Doppelklick"), doubleClick);
    // In the order of TypingSeparator.
    typingSeparator = new QComboBox(this);
    typingSeparator->setObjectName(QStringLiteral("typingSeparator"));
    typingSeparator->addItems({tr("Tabulator zwischen den Blöcken"),
                               tr("nichts zwischen den Blöcken"),
                               tr("Schlüssel wie er steht, mit Bindestrichen")});
    top->addRow(tr("Eintippe&n"), typingSeparator);

    groups = new QListWidget(this);
    groups->setObjectName(QStringLiteral("groups"));
    addGroup = new QPushButton(tr("Gruppe &hinzufügen"), this);
    removeGroup = new QPushButton(tr("Gruppe &entfernen"), this);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(addGroup);
    groupButtons->addWidget(removeGroup);
    auto* left = new QVBoxLayout;
    auto* groupsLabel = new QLabel(tr("&Gruppen"), this);
    groupsLabel->setBuddy(groups);
    groups->setAccessibleName(tr("Gruppen"));
    left->addWidget(groupsLabel);
    left->addWidget(groups, 1);
    left->addLayout(groupButtons);

    auto* middle = new QHBoxLayout;
    middle->addLayout(left, 1);
    middle->addLayout(buildEntryFields(), 2);

    const OkCancelRow buttons = OkCancelButtonBox(this);
    okButton = buttons.ok;
    cancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons.box);
    resize(560, 340);
    // Comes last because it connects widgets that the code above and buildEntryFields() create;
    // before that their pointers are null.
    connectControls();
}

void ListSettingsDialog::connectControls()
{
    connect(groups, &QListWidget::currentRowChanged, this, &ListSettingsDialog::showEntry);
    // textEdited fires for typing but not for setText, so the fixed caption that showEntry() puts
    // here for row 0 is not taken as a name.
    connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int row = groups->currentRow();
        if (row <= 0)
            return;
        entries_[static_cast<size_t>(row)].name = text;
        groups->item(row)->setText(groupCaption(text));
    });
    // textChanged, unlike textEdited, also fires for setText; that is how a path set by
    // pickProgram() gets into the entry. The price is the showing_ check, which tells a mere
    // display of an entry from a change.
    connect(program, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_ && groups->currentRow() >= 0)
            entries_[static_cast<size_t>(groups->currentRow())].program = text;
        updateCommandLine();
    });
    connect(parameter, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!showing_ && groups->currentRow() >= 0)
            entries_[static_cast<size_t>(groups->currentRow())].parameter = text;
        updateCommandLine();
    });
    connect(addGroup, &QPushButton::clicked, this, &ListSettingsDialog::appendGroup);
    connect(removeGroup, &QPushButton::clicked, this, &ListSettingsDialog::removeLastGroup);
    connect(chooseProgram, &QToolButton::clicked, this, &ListSettingsDialog::pickProgram);
    connect(okButton, &QPushButton::clicked, this, &ListSettingsDialog::saveSettings);
}

QFormLayout* ListSettingsDialog::buildEntryFields()
{
    auto* fields = new QFormLayout;
    name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("name"));
    fields->addRow(tr("&Name"), name);
    program = new QLineEdit(this);
    program->setObjectName(QStringLiteral("program"));
    // The group buttons beside take what their captions need; at a larger
    // font the fields here would be left a sliver.
    program->setMinimumWidth(program->fontMetrics().averageCharWidth() * 25);
    chooseProgram = BrowseButton(this, QRect(0, 0, 23, 23));
    auto* programRow = new QHBoxLayout;
    programRow->addWidget(program, 1);
    programRow->addWidget(chooseProgram);
    // A row that holds a layout names no field by itself.
    auto* programLabel = new QLabel(tr("&Programm"), this);
    programLabel->setBuddy(program);
    fields->addRow(programLabel, programRow);
    parameter = new QLineEdit(this);
    parameter->setObjectName(QStringLiteral("parameter"));
    fields->addRow(tr("P&arameter"), parameter);
    commandLine = new QLabel(this);
    commandLine->setObjectName(QStringLiteral("commandLine"));
    commandLine->setWordWrap(true);
    // Without this, a program or parameter containing something like <b> could be rendered as
    // markup instead of shown as entered.
    commandLine->setTextFormat(Qt::PlainText);
    fields->addRow(commandLine);

    return fields;
}

void ListSettingsDialog::fill()
{
    const ListSettings settings = list_.EditableSettings();
    titleEdit->setText(FromCp1252(settings.Title));
    keptDoubleClick_ = settings.DoubleClick;
    doubleClick->setCurrentIndex(choiceOf(settings.DoubleClick));
    // The index is the enum's numeric value, and saveSettings() casts it back, so a new
    // TypingSeparator value needs its item at the same position.
    typingSeparator->setCurrentIndex(static_cast<int>(settings.BlockSeparator));
    entries_.clear();
    // StartCommands holds one element more than GroupNames, as its first belongs to the records
    // without a group: three commands go with two names, and command 2 takes GroupNames[1].
    for (size_t i = 0; i < settings.StartCommands.size(); ++i) {
        const StartCommand& start = settings.StartCommands[i];
        const QString groupName = i == 0 ? QString() : FromCp1252(settings.GroupNames[i - 1]);
        entries_.push_back(Entry{groupName, FromCp1252(start.Program), FromCp1252(start.Parameter)});
        groups->addItem(i == 0 ? NoGroup() : groupCaption(groupName));
    }
    // Selects the first group if there is one, else the entry without a group.
    groups->setCurrentRow(entries_.size() > 1 ? 1 : 0);
}

void ListSettingsDialog::showEntry(int row)
{
    // The list reports -1 when no row is current.
    if (row < 0 || static_cast<size_t>(row) >= entries_.size())
        return;
    showing_ = true;
    const Entry& entry = entries_[static_cast<size_t>(row)];
    name->setText(row == 0 ? NoGroup() : entry.name);
    name->setEnabled(row > 0);
    program->setText(entry.program);
    parameter->setText(entry.parameter);
    showing_ = false;
    // Only the last group can go, because records refer to groups by number: taking group 2 out of
    // three would make group 3 the new 2, and its records would point to the wrong place. With
    // four entries, only row 3 enables the button.
    removeGroup->setEnabled(row > 0 && static_cast<size_t>(row) == entries_.size() - 1);
    // Needed even though the field handlers call it too: setText with an unchanged text sends no
    // signal.
    updateCommandLine();
}

void ListSettingsDialog::updateCommandLine()
{
    try {
        // Format raises an AppError for a parameter it cannot fill; the label then shows that
        // error while the user is still typing.
        const std::string filled = Format(ToCp1252(parameter->text()), {ToCp1252(kSampleKey)});
        commandLine->setText(tr("Befehlszeile: %1").arg(program->text() + QLatin1Char(' ') + FromCp1252(filled)));
    } catch (const AppError& e) {
        commandLine->setText(tr("Parameter: %1").arg(ErrorText(e)));
    }
}

void ListSettingsDialog::appendGroup()
{
    // The size counts the entry without a group, so it equals the next group number: two groups
    // make three entries, and the new one is "Gruppe 3".
    const QString groupName = tr("Gruppe %1").arg(entries_.size());
    entries_.push_back(Entry{groupName, {}, {}});
    groups->addItem(groupName);
    // Selecting the row runs showEntry(), which puts the new name into the field before it is
    // selected for overtyping.
    groups->setCurrentRow(groups->count() - 1);
    name->setFocus();
    name->selectAll();
}

void ListSettingsDialog::removeLastGroup()
{
    RunCommand(this, [this] {
        const int row = groups->currentRow();
        // The method is public, so it repeats the condition that enables the button.
        if (row <= 0 || static_cast<size_t>(row) != entries_.size() - 1)
            return;
        // Records store the group's number: a group that holds any stays.
        if (list_.GroupHasRecords(row)) {
            ShowMessage(this, tr("Die Gruppe „%1“ enthält noch Einträge und kann nicht entfernt werden.")
                                  .arg(entries_.back().name));
            return;
        }
        // The entry goes before its row: taking the row moves the selection and runs showEntry(),
        // which compares with the size of entries_ to decide whether the new last group can be
        // removed.
        entries_.pop_back();
        // takeItem gives up ownership of the item, so it has to be deleted here.
        delete groups->takeItem(row);
        groups->setCurrentRow(row - 1);
    });
}

void ListSettingsDialog::pickProgram()
{
    ChooserOptions options;
    options.objectName = QStringLiteral("Programm");
    options.title = tr("Programm wählen");
    options.types = {tr("alle Dateien (*)")};
    const QString chosen = ChooseFile(this, options);
    if (!chosen.isEmpty())
        program->setText(chosen);
}

QString ListSettingsDialog::refusal(int& entry) const
{
    const auto outside = [](const QString& text, const QString& what) {
        const QString c = FirstCharOutsideCp1252(text);
        return c.isEmpty() ? QString()
                           : tr("Das Zeichen „%1“ in %2 kann in der Listendatei nicht gespeichert werden.")
                                 .arg(c, what);
    };
    // Preset to the current row, so that a complaint about the title leaves the selection where it
    // is.
    entry = groups->currentRow();
    QString why = outside(titleEdit->text(), tr("Titel"));
    // Stops at the first complaint, checking name, program and parameter of each entry in that
    // order.
    for (size_t i = 0; why.isEmpty() && i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const QString where = i == 0 ? tr("„%1“").arg(NoGroup()) : tr("Gruppe „%1“").arg(e.name);
        why = outside(e.name, where);
        if (why.isEmpty())
            why = outside(e.program, tr("Programm von %1").arg(where));
        if (why.isEmpty())
            why = outside(e.parameter, tr("Parameter von %1").arg(where));
        if (why.isEmpty()) {
            try {
                // A trial run with the sample key; only whether it raises matters, the text is
                // dropped.
                Format(ToCp1252(e.parameter), {ToCp1252(kSampleKey)});
            } catch (const AppError& error) {
                why = tr("Parameter von %1: %2").arg(where, ErrorText(error));
            }
        }
        if (!why.isEmpty())
            entry = static_cast<int>(i);
    }
    return why;
}

void ListSettingsDialog::saveSettings()
{
    int entry = 0;
    const QString why = refusal(entry);
    if (!why.isEmpty()) {
        // Brings up the entry at fault, so its fields are visible behind the message.
        groups->setCurrentRow(entry);
        ShowErrorBox(this, why);
        return;
    }
    ListSettings settings;
    settings.Title = ToCp1252(titleEdit->text());
    // Index -1 means the file's action has no item and the user picked none; the loaded value is
    // written back unchanged.
    settings.DoubleClick = doubleClick->currentIndex() < 0 ? keptDoubleClick_ : kDoubleClickChoices[doubleClick->currentIndex()];
    settings.BlockSeparator = static_cast<TypingSeparator>(typingSeparator->currentIndex());
    for (size_t i = 0; i < entries_.size(); ++i) {
        // Mirrors fill(): entry 0 adds a command but no name, so three entries give three commands
        // and two names.
        if (i > 0)
            settings.GroupNames.push_back(ToCp1252(entries_[i].name));
        settings.StartCommands.push_back(StartCommand{ToCp1252(entries_[i].program), ToCp1252(entries_[i].parameter)});
    }
    // Closes only after a successful save; otherwise the dialog stays open with its input.
    if (RunCommand(this, [&] { list_.SaveSettings(settings); }))
        accept();
}
