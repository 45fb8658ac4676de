#include "addkey.h"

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

#include "FieldCheck.h"
#include "Mtools/Controls.h"
#include "Mtools/Cp1252.h"
#include "Mtools/DataPaths.h"
#include "Mtools/Messages.h"
#include "Mtools/TabOrder.h"
#include "Mtools/TextFit.h"
#include "start.h"
#include "store/Errors.h"
#include "store/KeyList.h"
#include "store/Text.h"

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

TFadd::TFadd(QWidget* owner, KeyList& list, const QString& suggestionFolder) : QDialog(owner), list_(list)
{
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Seriennummer hinzufügen"));
    setFixedSize(412, 180);

    buildFields(suggestionFolder);
    buildOptionsAndButtons();
    SetTabChain({ed1, ed2, ed3, ed4, gruppe, capslock, del, Button1, Button2, btstart, MSLizenz});
    FitTexts(this);

    connect(Button1, &QPushButton::clicked, this, &TFadd::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(btstart, &QPushButton::clicked, this, &TFadd::btstartClick);
    connectCompletion();
    ed3->installEventFilter(this);
    ed1->setFocus();
}

void TFadd::buildFields(const QString& suggestionFolder)
{
    const auto caption = [this](int col) { return FromCp1252(list_.Caption(col)); };
    Label1 = LabelAt(this, caption(1), {0, 8});
    Label2 = LabelAt(this, caption(2), {0, 30});
    Label3 = LabelAt(this, caption(3), {0, 52});
    Label4 = LabelAt(this, caption(4), {0, 74});
    Label5 = LabelAt(this, QStringLiteral("Gruppe"), {0, 96});

    ed1 = suggestionBox(this, suggestionFolder, QStringLiteral("Hersteller.txt"), {60, 5, 251, 21});
    ed2 = suggestionBox(this, suggestionFolder, QStringLiteral("Programm.txt"), {60, 27, 251, 21});
    ed3 = EditAt(this, {60, 49, 250, 21});
    ed4 = EditAt(this, {60, 71, 250, 21});

    gruppe = new QComboBox(this);
    gruppe->setGeometry(60, 93, 145, 21);
    for (const std::string& name : list_.GroupNames())
        gruppe->addItem(FromCp1252(name));
    gruppe->setCurrentIndex(gruppe->count() > 0 ? 0 : -1);
}

void TFadd::buildOptionsAndButtons()
{
    capslock = addCheckBox(this, QStringLiteral("Seriennummer in GROSSBUCHSTABEN"), {60, 120, 216, 17},
                           QStringLiteral("Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in "
                                          "GROSSE umgewandelt"));
    capslock->setChecked(true);
    del = addCheckBox(this, QStringLiteral("Felder nicht löschen"), {60, 140, 121, 17},
                      QStringLiteral("Eingabe bleibt erhalten"));
    MSLizenz = addCheckBox(this, QStringLiteral("MS-Lizenz"), {195, 140, 97, 17});

    lastkey = LabelAt(this, QString(), {60, 160});
    lastkey->setMinimumWidth(250);

    Button1 = addButton(this, QStringLiteral("Hinzufügen"), 10);
    Button1->setDefault(true);
    Button2 = addButton(this, QStringLiteral("Schließen"), 40);
    btstart = addButton(this, QStringLiteral("Ausführen"), 95);
}

void TFadd::connectCompletion()
{
    for (QComboBox* box : {ed1, ed2}) {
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

void TFadd::EditRecord(std::optional<int32_t> id, const KeyRecord& record)
{
    editMode_ = true;
    editId_ = id;
    setWindowTitle(QStringLiteral("Eintrag bearbeiten"));
    Button1->setText(QStringLiteral("Speichern"));
    ed1->setCurrentText(FromCp1252(record.Manufacturer));
    ed2->setCurrentText(FromCp1252(record.Program));
    ed3->setText(FromCp1252(record.Key));
    ed4->setText(FromCp1252(record.Remark));
    selectGroup(record.Group);
}

KeyRecord TFadd::entered() const
{
    KeyRecord record;
    record.Group = groupNumber();
    record.Manufacturer = ToCp1252(ed1->currentText());
    record.Program = ToCp1252(ed2->currentText());
    record.Key = ToCp1252(ed3->text());
    record.Remark = ToCp1252(ed4->text());
    return record;
}

qsizetype& TFadd::lengthBeforeKey(QComboBox* box)
{
    return box == ed1 ? ed1LengthBeforeKey_ : ed2LengthBeforeKey_;
}

bool TFadd::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        for (QComboBox* box : {ed1, ed2}) {
            if (watched == box || watched == box->lineEdit()) {
                QLineEdit* edit = box->lineEdit();
                lengthBeforeKey(box) = edit->text().size() - edit->selectedText().size();
            }
        }
    }
    if (leavesField(event)) {
        if (watched == ed3)
            ed3Exit();
        else if (watched == ed1 || watched == ed1->lineEdit())
            ed1Exit();
    }
    return QDialog::eventFilter(watched, event);
}

void TFadd::selectGroup(int group)
{
    gruppe->setCurrentIndex(group >= 1 && group <= gruppe->count() ? group - 1 : -1);
}

int TFadd::groupNumber() const
{
    return gruppe->currentIndex() + 1;
}

void TFadd::Button1Click()
{
    // Enter in the key field presses the default button without leaving the
    // field; normalise here so the record holds the key that `lastkey` shows.
    if (focusWidget() == ed3)
        ed3Exit();
    if (!FieldsFitKeyFile(this, {ed1->currentText(), ed2->currentText(), ed3->text(), ed4->text()}))
        return;   // the input stays to be corrected
    if (!save(entered()))
        return;   // the input stays for another try
    if (editMode_)
        reject();   // the caller reloads its table whatever the result
    clearForNext();
}

bool TFadd::save(const KeyRecord& record)
{
    return RunCommand(this, [&] {
        if (!editMode_)
            list_.Append(record);
        else if (editId_)
            list_.Replace(*editId_, record);
        else
            throw ConvertError::NotAnInteger(std::string());
    });
}

void TFadd::clearForNext()
{
    ed1->setFocus(Qt::OtherFocusReason);
    lastkey->setText(ed3->text());
    ed3->clear();
    if (!del->isChecked()) {
        ed1->setEditText(QString());
        ed2->setEditText(QString());
        ed4->clear();
    }
}

void TFadd::ed3Exit()
{
    std::string key = ToCp1252(ed3->text());
    if (capslock->isChecked())
        key = UpperAZ(key);
    if (MSLizenz->isChecked() && key.find('-') == std::string::npos) {
        std::string cut;
        for (size_t start = 0; start < 25; start += 5) {
            if (start > 0)
                cut += '-';
            if (start < key.size())
                cut += key.substr(start, 5);
        }
        key = cut;
    }
    const QString text = FromCp1252(key);
    if (text != ed3->text())
        ed3->setText(text);
}

void TFadd::ed1Exit()
{
    if (LowerAZ(ToCp1252(ed1->currentText())) == "microsoft")
        MSLizenz->setChecked(true);
}

void TFadd::btstartClick()
{
    // The start dialog frees itself when it closes.
    auto* start = new TFStart(this, list_, ed3->text(), groupNumber());
    start->exec();
}
