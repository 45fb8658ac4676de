/*
 * Builds a dialog that reads a CSV file, shows its first rows and works out what an import would
 * bring in. An opened file passes through openFile, which guesses a format, showFormat, which sets
 * the controls from it, and showPreview, which fills the table and the column choices and queues
 * updateCounts. A change to how the file is read comes back in through formatChanged; the other
 * choices lead straight to updateCounts. Both handlers return early while filling_ is set or path_
 * is empty, so setting controls from code starts no second round. okClick accepts once a plan
 * exists for the current choices.
 */
#include "windows/imports/CsvImportDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "windows/imports/CsvOutcomeText.h"
#include "windows/imports/CsvPreviewTable.h"
#include "windowkit/Controls.h"
#include "appkit/ErrorText.h"
#include "windowkit/Cp1252.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "windowkit/TabOrder.h"
#include "windowkit/WindowPlace.h"
#include "store/base/Errors.h"
#include "store/KeyList.h"

namespace {

constexpr size_t kPreviewRows = 20;

// The separators and encodings in the order of their boxes' items.
constexpr char kSeparators[] = {',', ';', '\t'};
// This array and the one above translate between a box's index and its value in showFormat and
// chosenFormat. A new entry must therefore take the same position here and in the addItems call of
// buildReading.
constexpr CsvEncoding kEncodings[] = {CsvEncoding::Utf8, CsvEncoding::Utf16, CsvEncoding::Cp1252};

// Gives the position of the item in the array, or 0 when it is not there, so a box shows its first
// entry instead of going blank. With kSeparators, ';' gives 1 and a value outside the array gives
// 0.
template <class T, size_t N>
int IndexOf(const T (&items)[N], T item)
{
    for (size_t i = 0; i < N; ++i)
        if (items[i] == item)
            return static_cast<int>(i);
    return 0;
}

// A scroll area that asks for all its contents want, so the dialog opens as
// large as they need where the screen has room, and no larger than the
// screen where it has not.
class ContentsScrollArea final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea's own hint is capped at a size taken from the font height, which would open the
    // dialog smaller than its contents even on a large screen.
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        // The width leaves room for a vertical scroll bar, so that one appearing does not force a
        // horizontal one as well. Contents of 700 x 600 with a 17 pixel bar and no frame ask for
        // 717 x 600.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return widget()->sizeHint() + QSize(2 * frameWidth() + bar, 2 * frameWidth());
    }
};

QComboBox* ColumnBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // The names arrive when a file is opened and change with the next one, so the box has to
    // follow its contents after it was first shown too.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

} // namespace

CsvImportDialog::CsvImportDialog(QWidget* owner, const KeyList& list) : QDialog(owner), list_(list)
{
    setWindowTitle(tr("CSV-Datei importieren"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildFileRow());
    // Everything between the file and the buttons scrolls where the screen
    // is too small for it, so the counts and the buttons always show.
    auto* scroll = new ContentsScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);   // Tab goes through its controls, which it scrolls into view
    // Lets the contents grow with the dialog. Without this they would keep their own size, and the
    // stretch given to the preview table would have no effect in a larger window.
    scroll->setWidgetResizable(true);
    scroll->setWidget(buildContents());
    layout->addWidget(scroll, 1);
    countsLabel = new QLabel(this);
    countsLabel->setObjectName(QStringLiteral("countsLabel"));
    countsLabel->setWordWrap(true);
    countsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    const OkCancel buttons = OkCancelPair(this, QRect(0, 0, 80, 25), 0);
    okButton = buttons.ok;
    cancelButton = buttons.cancel;
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(countsLabel, 1);
    bottom->addWidget(okButton, 0, Qt::AlignBottom);
    bottom->addWidget(cancelButton, 0, Qt::AlignBottom);
    layout->addLayout(bottom);
    connect(okButton, &QPushButton::clicked, this, &CsvImportDialog::okClick);
    // Takes the controls by pointer, so it has to come after all the build methods and after the
    // two buttons are made. The order follows the dialog from top to bottom; browseButton is not
    // part of the chain.
    SetTabChain({fileNameEdit, separatorBox, encodingBox, captionsCheck, previewTable, groupColumnBox,
                 manufacturerColumnBox, programColumnBox, keyColumnBox, remarkColumnList, groupBox, newGroupsCheck,
                 replaceRadio, leaveOutRadio, sameKeysCheck, upperCaseCheck, okButton, cancelButton});
    resize(sizeHint().boundedTo(AvailableClientSize(this)));
    PlaceWindow(this, {QSize(), false, Placement::CentredOverOwner()});
}

QWidget* CsvImportDialog::buildContents()
{
    auto* contents = new QWidget(this);
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildReading());
    keyColumnNote = new QLabel(contents);
    keyColumnNote->setObjectName(QStringLiteral("keyColumnNote"));
    keyColumnNote->setWordWrap(true);
    keyColumnNote->hide();
    layout->addWidget(keyColumnNote);
    previewTable = new QTableWidget(contents);
    previewTable->setObjectName(QStringLiteral("previewTable"));
    previewTable->setAccessibleName(tr("Vorschau der ersten Zeilen"));
    previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control rather than walking its cells.
    previewTable->setTabKeyNavigation(false);
    // Measured in text lines so that the least height grows with the font: a font height of 16
    // pixels gives 96.
    previewTable->setMinimumHeight(previewTable->fontMetrics().height() * 6);
    layout->addWidget(previewTable, 1);
    layout->addWidget(buildColumns());
    layout->addWidget(buildChoices());
    return contents;
}

QWidget* CsvImportDialog::buildFileRow()
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Datei:"), row);
    fileNameEdit = new QLineEdit(row);
    fileNameEdit->setObjectName(QStringLiteral("fileNameEdit"));
    CaptionFor(label, fileNameEdit);
    browseButton = BrowseButton(row, QRect(0, 0, 23, 23));
    layout->addWidget(label);
    layout->addWidget(fileNameEdit, 1);
    layout->addWidget(browseButton);
    connect(browseButton, &QToolButton::clicked, this, &CsvImportDialog::chooseFile);
    // The filter sees the key press before the line edit does, which lets eventFilter keep Enter
    // from reaching the dialog's default button.
    fileNameEdit->installEventFilter(this);
    return row;
}

QWidget* CsvImportDialog::buildReading()
{
    auto* box = new QGroupBox(tr("Datei lesen"), this);
    auto* layout = new QHBoxLayout(box);
    auto* sepLabel = new QLabel(tr("Trennzeichen:"), box);
    separatorBox = new QComboBox(box);
    separatorBox->setObjectName(QStringLiteral("separatorBox"));
    separatorBox->addItems({tr("Komma"), tr("Semikolon"), tr("Tabulator")});
    CaptionFor(sepLabel, separatorBox);
    auto* encLabel = new QLabel(tr("Zeichensatz:"), box);
    encodingBox = new QComboBox(box);
    encodingBox->setObjectName(QStringLiteral("encodingBox"));
    encodingBox->addItems({QStringLiteral("UTF-8"), QStringLiteral("UTF-16"), QStringLiteral("Windows-1252")});
    CaptionFor(encLabel, encodingBox);
    captionsCheck = new QCheckBox(tr("&Erste Zeile enthält Spaltenüberschriften"), box);
    captionsCheck->setObjectName(QStringLiteral("captionsCheck"));
    for (QWidget* w : {static_cast<QWidget*>(sepLabel), static_cast<QWidget*>(separatorBox),
                       static_cast<QWidget*>(encLabel), static_cast<QWidget*>(encodingBox)})
        layout->addWidget(w);
    layout->addWidget(captionsCheck, 1);
    // These three change how the file is split into rows and columns, so they go to formatChanged,
    // which reads the preview again, and not just to updateCounts.
    connect(separatorBox, &QComboBox::currentIndexChanged, this, &CsvImportDialog::formatChanged);
    connect(encodingBox, &QComboBox::currentIndexChanged, this, &CsvImportDialog::formatChanged);
    connect(captionsCheck, &QCheckBox::toggled, this, &CsvImportDialog::formatChanged);
    return box;
}

QWidget* CsvImportDialog::buildColumns()
{
    auto* box = new QGroupBox(tr("Spalten"), this);
    auto* layout = new QHBoxLayout(box);
    auto* form = new QFormLayout;
    groupColumnBox = ColumnBox(box, "groupColumnBox");
    manufacturerColumnBox = ColumnBox(box, "manufacturerColumnBox");
    programColumnBox = ColumnBox(box, "programColumnBox");
    keyColumnBox = ColumnBox(box, "keyColumnBox");
    // The captions are only marked for translation here; the tr call in the loop looks them up.
    // Keeping each caption beside its box lets one loop make the label, the row and the
    // connection.
    const std::pair<const char*, QComboBox*> rows[] = {{QT_TR_NOOP("Gruppe:"), groupColumnBox},
                                                       {QT_TR_NOOP("Hersteller:"), manufacturerColumnBox},
                                                       {QT_TR_NOOP("Programm:"), programColumnBox},
                                                       {QT_TR_NOOP("Schlüssel:"), keyColumnBox}};
    for (const auto& [caption, field] : rows) {
        auto* label = new QLabel(tr(caption), box);
        CaptionFor(label, field);
        form->addRow(label, field);
        connect(field, &QComboBox::currentIndexChanged, this, &CsvImportDialog::updateCounts);
    }
    auto* remarks = new QVBoxLayout;
    auto* remarkLabel = new QLabel(tr("Bemerkung (mehrere werden mit \", \" verbunden):"), box);
    remarkColumnList = new QListWidget(box);
    remarkColumnList->setObjectName(QStringLiteral("remarkColumnList"));
    remarkColumnList->setMaximumHeight(110);
    CaptionFor(remarkLabel, remarkColumnList);
    remarks->addWidget(remarkLabel);
    remarks->addWidget(remarkColumnList);
    // itemChanged reports a changed tick, but also the flags and check states set while the list
    // is filled, which is why fillColumnChoices raises filling_ around that work.
    connect(remarkColumnList, &QListWidget::itemChanged, this, &CsvImportDialog::updateCounts);
    layout->addLayout(form, 1);
    layout->addLayout(remarks, 1);
    return box;
}

QWidget* CsvImportDialog::buildChoices()
{
    auto* box = new QGroupBox(tr("Übernahme"), this);
    auto* layout = new QFormLayout(box);
    groupBox = new QComboBox(box);
    groupBox->setObjectName(QStringLiteral("groupBox"));
    groupBox->addItem(tr("(keine)"));
    for (const std::string& name : list_.GroupNames())
        groupBox->addItem(FromCp1252(name));
    // Preselects the first real group. Item 0 is "(keine)", so a list without groups has a count
    // of 1 and stays on it.
    groupBox->setCurrentIndex(groupBox->count() > 1 ? 1 : 0);
    auto* groupLabel = new QLabel(tr("Gruppe für Zeilen ohne Gruppe:"), box);
    CaptionFor(groupLabel, groupBox);
    newGroupsCheck = new QCheckBox(tr("&Unbekannte Gruppen neu anlegen (sonst in diese Gruppe)"), box);
    newGroupsCheck->setObjectName(QStringLiteral("newGroupsCheck"));
    newGroupsCheck->setChecked(true);
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(groupBox);
    groupRow->addWidget(newGroupsCheck, 1);
    layout->addRow(groupLabel, groupRow);

    replaceRadio = new QRadioButton(tr("e&rsetzen (Zeilenumbruch → Leerzeichen, ; → Komma, "
                                       "fremde Zeichen → ähnlicher Buchstabe oder ?)"), box);
    replaceRadio->setObjectName(QStringLiteral("replaceRadio"));
    leaveOutRadio = new QRadioButton(tr("Zeile &auslassen"), box);
    leaveOutRadio->setObjectName(QStringLiteral("leaveOutRadio"));
    replaceRadio->setChecked(true);
    auto* marked = new QVBoxLayout;
    marked->addWidget(replaceRadio);
    marked->addWidget(leaveOutRadio);
    // The caption above the choices rather than beside them, so the long
    // first choice fits a small screen at a large font.
    layout->addRow(new QLabel(tr("Markierte Felder:"), box));
    marked->setContentsMargins(box->fontMetrics().averageCharWidth() * 3, 0, 0, 0);
    layout->addRow(marked);

    sameKeysCheck = new QCheckBox(tr("Schlüssel, die schon in der Liste stehen, trotzdem ü&bernehmen"), box);
    sameKeysCheck->setObjectName(QStringLiteral("sameKeysCheck"));
    upperCaseCheck = new QCheckBox(tr("Seriennummer in GROSSBUCHSTABEN"), box);
    upperCaseCheck->setObjectName(QStringLiteral("upperCaseCheck"));
    // Keys from password managers tell capitals apart; the entry dialog's rule is not theirs.
    upperCaseCheck->setChecked(false);
    auto* checks = new QHBoxLayout;
    checks->addWidget(sameKeysCheck);
    checks->addWidget(upperCaseCheck, 1);
    layout->addRow(checks);
    // leaveOutRadio needs no connection: the two radio buttons share a parent and exclude each
    // other, so choosing either one toggles replaceRadio. Connecting both would plan the whole
    // file twice for one click.
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(newGroupsCheck), static_cast<QAbstractButton*>(replaceRadio),
                               static_cast<QAbstractButton*>(sameKeysCheck), static_cast<QAbstractButton*>(upperCaseCheck)})
        connect(b, &QAbstractButton::toggled, this, &CsvImportDialog::updateCounts);
    connect(groupBox, &QComboBox::currentIndexChanged, this, &CsvImportDialog::updateCounts);
    return box;
}

// Handles Enter and the loss of focus for the file name box and passes the rest on. Returning true
// for Enter ends the key press here; otherwise the dialog would go on to press its default button.
bool CsvImportDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == fileNameEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openFile(fileNameEdit->text());
            return true;
        }
    }
    // Opening the box's context menu also takes the focus away, with the popup reason. The user is
    // still at work in the field then, so the file is not opened yet.
    if (watched == fileNameEdit && event->type() == QEvent::FocusOut
        && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        openTypedFile();
    return QDialog::eventFilter(watched, event);
}

// A typed path that names a file is opened when the field is left; one that
// names none yet waits for Enter or OK, which say so.
void CsvImportDialog::openTypedFile()
{
    // The comparison with path_ matters when the user merely tabs through the field: opening the
    // same file again would guess its format anew and overwrite the columns already chosen.
    const QString typed = fileNameEdit->text();
    if (typed.trimmed().isEmpty() || ToPath(typed) == path_ || !QFileInfo(typed).isFile())
        return;
    openFile(typed);
}

void CsvImportDialog::chooseFile()
{
    ChooserOptions options;
    options.objectName = QStringLiteral("CsvImport");
    options.title = tr("CSV-Datei importieren");
    options.types = {tr("CSV-Dateien (*.csv *.txt)"), tr("alle Dateien (*)")};
    const QString chosen = ChooseFile(this, options);
    if (!chosen.isEmpty())
        openFile(chosen);
}

// Makes the path the current file and guesses its format. path_ is set first because the guess
// reads it, and it is cleared again on failure; an empty path_ is how updateCounts, formatChanged
// and okClick know that no file is open.
void CsvImportDialog::openFile(const QString& path)
{
    fileNameEdit->setText(path);
    path_ = ToPath(path);
    const bool read = RunCommand(this, [this] { format_ = GuessCsvFormat(path_); });
    if (!read) {
        path_.clear();
        return;
    }
    showFormat(format_);
}

// Starts from format_ so that the parts without a control here, such as Columns and
// RivalKeyColumn, carry over. A box with nothing selected has index -1, which std::max turns into
// the first entry.
CsvFormat CsvImportDialog::chosenFormat() const
{
    CsvFormat format = format_;
    format.Separator = kSeparators[std::max(separatorBox->currentIndex(), 0)];
    format.Encoding = kEncodings[std::max(encodingBox->currentIndex(), 0)];
    format.Captions = captionsCheck->isChecked();
    return format;
}

// Guesses again with the user's three choices held fixed. The result replaces format_ whole, so
// showFormat also refills the column boxes and choices made there are lost. If the guess throws,
// format_ keeps its former value and showFormat puts the controls back to it.
void CsvImportDialog::formatChanged()
{
    if (filling_ || path_.empty())
        return;
    const CsvFormat chosen = chosenFormat();
    RunCommand(this, [&] { format_ = GuessCsvFormat(path_, chosen.Encoding, chosen.Separator, chosen.Captions); });
    showFormat(format_);
}

// Puts the format into the controls, then shows the preview and the counts.
void CsvImportDialog::showFormat(const CsvFormat& format)
{
    // Each setter below can emit a signal bound to formatChanged. Without the flag the first one
    // would start a new guess from controls that are half old and half new.
    filling_ = true;
    separatorBox->setCurrentIndex(IndexOf(kSeparators, format.Separator));
    encodingBox->setCurrentIndex(IndexOf(kEncodings, format.Encoding));
    captionsCheck->setChecked(format.Captions);
    filling_ = false;
    showPreview();
}

// The order counts: ShowCsvPreview sets the headers from which fillColumnChoices takes the names,
// and showStoredCells then reads the chosen columns from the filled boxes. When the read fails,
// the method stops before it touches preview_ or the table.
void CsvImportDialog::showPreview()
{
    CsvPreview preview;
    if (!RunCommand(this, [&] { preview = ReadCsvPreview(path_, format_, kPreviewRows); }))
        return;
    preview_ = std::move(preview);
    ShowCsvPreview(previewTable, preview_);
    fillColumnChoices();
    showStoredCells();
    showKeyColumnNote();
    // The whole file is read for the counts after the preview has shown.
    countsLabel->setText(tr("Die Datei wird geprüft …"));
    // A delay of zero runs updateCounts from the event loop once this call has returned, so the
    // table and the waiting text can be painted first. With the dialog as context, the call is
    // dropped if the dialog is gone by then.
    QTimer::singleShot(0, this, &CsvImportDialog::updateCounts);
}

CsvColumnChoices CsvImportDialog::columnChoices() const
{
    return {groupColumnBox, manufacturerColumnBox, programColumnBox, keyColumnBox, remarkColumnList};
}

// Clearing and refilling the boxes emits index changes that lead to updateCounts. The flag holds
// them back, since planning the whole file for every intermediate state would be slow and would
// use half-filled columns.
void CsvImportDialog::fillColumnChoices()
{
    filling_ = true;
    columnChoices().fill(ColumnChoiceNames(previewTable), format_.Columns);
    filling_ = false;
}

// Gathers the choices into one value, which updateCounts and okClick plan with. The columns come
// from the boxes and not from format_, which still holds the guessed ones after the user has
// changed a box.
CsvImportOptions CsvImportDialog::options() const
{
    CsvImportOptions o;
    o.FileName = path_;
    o.Format = chosenFormat();
    o.Format.Columns = columnChoices().chosen();
    // The index is the group's position in GroupNames() plus one: the first group gives 1, and no
    // group gives 0.
    o.Group = std::max(groupBox->currentIndex(), 0);   // item 0 is "(keine)"
    o.NewGroups = newGroupsCheck->isChecked();
    o.ReplaceCells = replaceRadio->isChecked();
    o.TakeSameKeys = sameKeysCheck->isChecked();
    o.Rules.UpperCase = upperCaseCheck->isChecked();
    return o;
}

// Rewrites the preview cells as they would be stored under the current columns and the upper-case
// choice. updateCounts calls it on each run, as both may have changed since.
void CsvImportDialog::showStoredCells()
{
    KeyRules rules;
    rules.UpperCase = upperCaseCheck->isChecked();
    ShowStoredCells(previewTable, preview_, columnChoices().chosen(), rules);
}

// Where the cells made the key column's choice and another column looks as
// much like keys, the user is asked to check it.
void CsvImportDialog::showKeyColumnNote()
{
    // Both values count columns from 0, while the note counts from 1 and names the smaller first.
    // A key column of 3 with a rival of 1 reads "Die Spalten 2 und 4".
    const int key = format_.Columns.Key;
    const int rival = format_.RivalKeyColumn;
    keyColumnNote->setVisible(key != kNoColumn && rival != kNoColumn);
    // isHidden tells whether the label itself was hidden. isVisible would also be false while the
    // dialog is not on screen yet, and the text would then be left unset.
    if (keyColumnNote->isHidden())
        return;
    keyColumnNote->setText(tr("Die Spalten %1 und %2 sehen beide nach Schlüsseln aus. Bitte prüfen, ob "
                              "unter „Schlüssel:“ die richtige gewählt ist.")
                               .arg(std::min(key, rival) + 1)
                               .arg(std::max(key, rival) + 1));
}

// Plans the import over the whole file without showing a message box: this runs after each change
// of a choice, so an error goes into the label where the counts would stand.
void CsvImportDialog::updateCounts()
{
    if (filling_ || path_.empty())
        return;
    showStoredCells();
    try {
        const CsvImportOptions chosen = options();
        planned_ = PlanCsvImport(list_.State(), chosen);
        // Set after the plan has succeeded, so that plannedFor_ never names choices for which
        // planning threw. okClick relies on that pair to skip a second read.
        plannedFor_ = chosen;
        countsLabel->setText(CsvOutcomeText(planned_, false));
    } catch (const AppError& e) {
        // An empty outcome makes the MarkLeftOutRows call below start from no left-out rows, and
        // the cleared plannedFor_ makes okClick plan again and show the error in a box.
        planned_ = CsvOutcome();
        plannedFor_.reset();
        countsLabel->setText(ErrorText(e));
    }
    MarkLeftOutRows(previewTable, planned_.LeftOutRows);
}

// Accepts in up to three steps: a path must be given, the file in the box must be the open one,
// and a plan for the current choices must exist. A failure in any of them leaves the dialog open.
void CsvImportDialog::okClick()
{
    if (fileNameEdit->text().trimmed().isEmpty()) {
        ShowErrorBox(this, tr("Bitte eine Datei angeben"));
        return;
    }
    // The text may have been edited since the last file was opened, or that file could not be
    // read. openFile reports its own error and leaves path_ empty, so there is nothing more to
    // show here.
    if (path_.empty() || ToPath(fileNameEdit->text()) != path_) {
        openFile(fileNameEdit->text());
        if (path_.empty())
            return;
    }
    // The counts already read the whole file for these choices; a large file
    // is not read a second time only to say the same.
    const CsvImportOptions chosen = options();
    // A file opened a few lines above has its updateCounts still queued, so plannedFor_ does not
    // match the new path and the plan is made below.
    if (plannedFor_ && *plannedFor_ == chosen) {
        accept();
        return;
    }
    if (RunCommand(this, [&] { planned_ = PlanCsvImport(list_.State(), chosen); }))
        accept();
}
