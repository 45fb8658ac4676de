#include "windows/entry/EntryDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCollator>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "windows/common/FieldCheck.h"
#include "windows/common/SameKeyQuestions.h"
#include "windowkit/Controls.h"
#include "appkit/ColumnCaption.h"
#include "windowkit/Cp1252.h"
#include "appkit/DataPaths.h"
#include "windowkit/Messages.h"
#include "windowkit/TabOrder.h"
#include "windowkit/TextFit.h"
#include "windows/entry/StartDialog.h"
#include "store/base/Errors.h"
#include "store/KeyList.h"
#include "store/keyfile/KeyNormalise.h"
#include "store/base/Text.h"

namespace {

// The lines of a suggestion file; a line ends at CR LF, CR or LF, an empty line
// is an empty suggestion, and a line break at the very end opens no new line.
// A missing file gives no suggestions.
QStringList readSuggestions(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const std::string bytes = file.readAll().toStdString();
    QStringList lines;
    std::string line;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines << FromCp1252(line);
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines << FromCp1252(line);
    // Ascending in German alphabetical order (umlauts beside their vowels),
    // ignoring case; texts that differ only in case keep the order of the file.
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(lines.begin(), lines.end(),
                     [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return lines;
}

// An editable combo box that offers the suggestions of a file found where the
// program keeps its files (its folder first). Completion is done by the
// dialog, not by a QCompleter, which would give the typed part the case of
// the suggestion.
QComboBox* suggestionBox(QWidget* parent, const QString& folder, const QString& fileName, const QRect& place)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setGeometry(place);
    box->addItems(readSuggestions(FindDataFile(folder, fileName, DataEnvironment::FromProcess())));
    box->setValidator(new Cp1252Validator(box));
    box->setEditText(QString());
    return box;
}

// Completes the text of `box` from the first suggestion that begins with it,
// ignoring case: the typed part stays as typed, the rest is added selected so
// that further typing replaces it. Only text that grew at its end is completed,
// so deleting the completed rest does not bring it back.
void completeInline(QComboBox* box, const QString& text, qsizetype lengthBefore)
{
    QLineEdit* edit = box->lineEdit();
    if (text.isEmpty() || lengthBefore < 0 || text.size() <= lengthBefore
        || edit->cursorPosition() != text.size())
        return;
    for (int i = 0; i < box->count(); ++i) {
        const QString item = box->itemText(i);
        if (!item.startsWith(text, Qt::CaseInsensitive))
            continue;
        if (item.size() > text.size()) {
            edit->setText(text + item.mid(text.size()));
            edit->setSelection(text.size(), item.size() - text.size());
        }
        return;
    }
}

QPushButton* addButton(QWidget* parent, const QString& text, int top)
{
    return ButtonAt(parent, text, {325, top, 75, 25});
}

QCheckBox* addCheckBox(QWidget* parent, const QString& text, const QRect& place, const QString& hint = {})
{
    auto* box = new QCheckBox(text, parent);
    box->setGeometry(place);
    box->setToolTip(hint);
    return box;
}

// Leaving a field means the focus went to another control of the dialog; a
// popup (context menu, drop-down list) or another window taking the focus for
// a while does not leave it.
bool leavesField(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace

EntryDialog::EntryDialog(QWidget* owner, KeyList& list, const QString& suggestionFolder) : QDialog(owner), list_(list)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(tr("Seriennummer hinzufügen"));
    setFixedSize(412, 180);

    buildFields(suggestionFolder);
    buildOptionsAndButtons();
    // Down the fields and options on the left, then the buttons on the right.
    SetTabChain({manufacturerBox, programBox, keyEdit, remarkEdit, groupBox, upperCaseCheck, keepFieldsCheck,
                 msLicenceCheck, saveButton, closeButton, startButton});
    FitTexts(this);

    connect(saveButton, &QPushButton::clicked, this, &EntryDialog::saveRecord);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(startButton, &QPushButton::clicked, this, &EntryDialog::showStartDialog);
    connectCompletion();
    keyEdit->installEventFilter(this);
    manufacturerBox->setFocus();
}

void EntryDialog::buildFields(const QString& suggestionFolder)
{
    const auto caption = [this](RecordColumn column) { return ColumnCaptionShown(list_.Caption(column)); };
    manufacturerLabel = LabelAt(this, caption(RecordColumn::Manufacturer), {0, 8});
    programLabel = LabelAt(this, caption(RecordColumn::Program), {0, 30});
    keyLabel = LabelAt(this, caption(RecordColumn::Key), {0, 52});
    remarkLabel = LabelAt(this, caption(RecordColumn::Remark), {0, 74});
    groupLabel = LabelAt(this, tr("Gruppe"), {0, 96});

    manufacturerBox = suggestionBox(this, suggestionFolder, QStringLiteral("Hersteller.txt"), {60, 5, 251, 21});
    programBox = suggestionBox(this, suggestionFolder, QStringLiteral("Programm.txt"), {60, 27, 251, 21});
    keyEdit = EditAt(this, {60, 49, 250, 21});
    remarkEdit = EditAt(this, {60, 71, 250, 21});

    groupBox = new QComboBox(this);
    groupBox->setGeometry(60, 93, 145, 21);
    for (const std::string& name : list_.GroupNames())
        groupBox->addItem(FromCp1252(name));
    groupBox->setCurrentIndex(groupBox->count() > 0 ? 0 : -1);

    CaptionFor(manufacturerLabel, manufacturerBox);
    CaptionFor(programLabel, programBox);
    CaptionFor(keyLabel, keyEdit);
    CaptionFor(remarkLabel, remarkEdit);
    CaptionFor(groupLabel, groupBox);
}

void EntryDialog::buildOptionsAndButtons()
{
    upperCaseCheck = addCheckBox(this, tr("Seriennummer in GROSSBUCHSTABEN"), {60, 120, 216, 17},
                           tr("Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in "
                                              "GROSSE umgewandelt"));
    upperCaseCheck->setChecked(true);
    keepFieldsCheck = addCheckBox(this, tr("Felder nicht löschen"), {60, 140, 121, 17},
                      tr("Eingabe bleibt erhalten"));
    msLicenceCheck = addCheckBox(this, tr("MS-Lizenz"), {195, 140, 97, 17});

    lastKeyLabel = LabelAt(this, QString(), {60, 160});
    lastKeyLabel->setMinimumWidth(250);
    // Edit mode leaves the last key's place empty: one save closes the dialog.
    storedValuesLabel = LabelAt(this, QString(), {60, 160});
    storedValuesLabel->setFixedWidth(width() - 60 - 8);
    storedValuesLabel->setObjectName(QStringLiteral("storedValuesLabel"));
    storedValuesLabel->hide();

    saveButton = addButton(this, tr("Hinzufügen"), 10);
    saveButton->setDefault(true);
    closeButton = addButton(this, tr("Schließen"), 40);
    startButton = addButton(this, tr("Ausführen"), 95);
}

void EntryDialog::connectCompletion()
{
    for (QComboBox* box : {manufacturerBox, programBox}) {
        // Key presses reach the box or its edit line, depending on which holds the focus.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
        connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box](const QString& text) {
            qsizetype& before = lengthBeforeKey(box);
            completeInline(box, text, before);
            before = -1;
        });
    }
}

void EntryDialog::EditRecord(std::optional<int32_t> id, const KeyRecord& record)
{
    editMode_ = true;
    editId_ = id;
    setWindowTitle(tr("Eintrag bearbeiten"));
    saveButton->setText(tr("Speichern"));
    fillFields(record);
    base_ = entered();
}

void EntryDialog::fillFields(const KeyRecord& record)
{
    manufacturerBox->setCurrentText(FromCp1252(record.Manufacturer));
    programBox->setCurrentText(FromCp1252(record.Program));
    keyEdit->setText(FromCp1252(record.Key));
    remarkEdit->setText(FromCp1252(record.Remark));
    selectGroup(record.Group);
}

KeyRecord EntryDialog::entered() const
{
    KeyRecord record;
    record.Group = groupNumber();
    record.Manufacturer = ToCp1252(manufacturerBox->currentText());
    record.Program = ToCp1252(programBox->currentText());
    record.Key = ToCp1252(keyEdit->text());
    record.Remark = ToCp1252(remarkEdit->text());
    return record;
}

qsizetype& EntryDialog::lengthBeforeKey(QComboBox* box)
{
    return box == manufacturerBox ? manufacturerLengthBeforeKey_ : programLengthBeforeKey_;
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QComboBox* box : {manufacturerBox, programBox}) {
            if (watched == box || watched == box->lineEdit()) {
                QLineEdit* edit = box->lineEdit();
                lengthBeforeKey(box) = edit->text().size() - edit->selectedText().size();
            }
        }
    }
    if (leavesField(event)) {
        if (watched == keyEdit)
            normaliseKey();
        else if (watched == manufacturerBox || watched == manufacturerBox->lineEdit())
            recogniseManufacturer();
    }
    return QDialog::eventFilter(watched, event);
}

void EntryDialog::selectGroup(int group)
{
    groupBox->setCurrentIndex(group >= 1 && group <= groupBox->count() ? group - 1 : -1);
}

int EntryDialog::groupNumber() const
{
    return groupBox->currentIndex() + 1;
}

void EntryDialog::saveRecord()
{
    // Enter in the key field presses the default button without leaving the
    // field; normalise here so the record holds the key that `lastKeyLabel` shows.
    if (focusWidget() == keyEdit)
        normaliseKey();
    if (!FieldsFitKeyFile(this, {manufacturerBox->currentText(), programBox->currentText(), keyEdit->text(), remarkEdit->text()}))
        return;   // the input stays to be corrected
    const KeyRecord record = entered();
    bool maySave = false;
    RunCommand(this, [&] { maySave = MaySaveKey(this, list_, record, editMode_ ? editId_ : std::nullopt); });
    if (!maySave || !save(record))
        return;   // the input stays for another try
    if (editMode_)
        reject();   // the caller reloads its table whatever the result
    clearForNext();
}

bool EntryDialog::save(const KeyRecord& record)
{
    bool written = true;
    const bool ran = RunCommand(this, [&] {
        if (!editMode_)
            list_.Append(record);
        else if (editId_)
            written = replaceChecked(*editId_, record);
        else
            throw ConvertError::NotAnInteger(std::string());
    });
    return ran && written;
}

void EntryDialog::clearForNext()
{
    manufacturerBox->setFocus(Qt::OtherFocusReason);
    lastKeyLabel->setText(keyEdit->text());
    keyEdit->clear();
    if (!keepFieldsCheck->isChecked()) {
        manufacturerBox->setEditText(QString());
        programBox->setEditText(QString());
        remarkEdit->clear();
    }
}

void EntryDialog::normaliseKey()
{
    const QString text = FromCp1252(NormaliseKey(ToCp1252(keyEdit->text()),
                                                 {upperCaseCheck->isChecked(), msLicenceCheck->isChecked()}));
    if (text != keyEdit->text())
        keyEdit->setText(text);
}

void EntryDialog::recogniseManufacturer()
{
    if (LowerAZ(ToCp1252(manufacturerBox->currentText())) == "microsoft")
        msLicenceCheck->setChecked(true);
}

void EntryDialog::showStartDialog()
{
    // The start dialog frees itself when it closes.
    auto* start = new StartDialog(this, list_, keyEdit->text(), groupNumber());
    start->exec();
}
