#include "windows/lists/NewListDialog.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolButton>

#include "windowkit/Controls.h"
#include "windowkit/FileChooser.h"
#include "windowkit/WindowPlace.h"
#include "store/KeyList.h"
#include "windowkit/Cp1252.h"
#include "appkit/DataPaths.h"
#include "windowkit/Messages.h"
#include "windowkit/TabOrder.h"
#include "store/files/FileIO.h"
#include "store/keyfile/KeyFile.h"
#include "store/NewList.h"
#include "store/listfile/ListSettings.h"
#include "store/base/Text.h"

namespace {

constexpr int kClientWidth = 458;
constexpr int kClientHeight = 387;

// The key file of a new list always takes the default name beside its list file.
constexpr const char* kKeyFileName = "keylist.txt";

// Removes whatever the code page cannot hold as soon as it is typed or pasted,
// so the multi-line boxes behave like the validated one-line edits.
void keepCp1252(QPlainTextEdit* edit)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        if (CanEncodeCp1252(text))
            return;
        QTextCursor cursor(edit->document());
        cursor.beginEditBlock();
        // Backwards, so the positions still to visit stay valid.
        for (qsizetype i = text.size() - 1; i >= 0; --i) {
            if (CanEncodeCp1252(QString(text[i])))
                continue;
            cursor.setPosition(static_cast<int>(i));
            cursor.setPosition(static_cast<int>(i) + 1, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
    });
}

// The one field of a framed box has no caption of its own: the frame's title names it.
void NameAfterFrame(QWidget* field, const QGroupBox* frame)
{
    field->setAccessibleName(frame->title());
}

QLabel* maxColumnsLabel(QWidget* box)
{
    auto* label = new QLabel(QCoreApplication::translate("NewListDialog", "Maximal 4 Spalten"), box);
    label->setGeometry(8, 84, 159, 16);
    return label;
}

QString replaceQuestion(const QString& path)
{
    return QCoreApplication::translate("NewListDialog", "%1 existiert. Überschreiben?").arg(path);
}

bool fileExists(const QString& path)
{
    return khio::FileExists(ToPath(path));
}

std::vector<std::string> toCp1252(const QStringList& lines)
{
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(lines.size()));
    for (const QString& line : lines)
        out.push_back(ToCp1252(line));
    return out;
}

} // namespace

NewListDialog::NewListDialog(QWidget* owner, const KeyList& list, const std::vector<int>& columnWidths, ListOpener openList)
    : QDialog(owner), list_(list), openList_(std::move(openList))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Neue Liste erstellen"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientWidth, kClientHeight);
    buildControls();
    fillFromList(columnWidths);

    // The native window first, so that the frame is known where the platform
    // tells it: the window is centred as a whole, frame included.
    create();
    PlaceWindow(this, {QSize(), true, Placement::Centred()});
}

void NewListDialog::buildFileAndTitle()
{
    auto* fileBox = new QGroupBox(tr("Dateiname"), this);
    fileBox->setGeometry(8, 8, 350, 49);
    fileNameEdit = EditAt(fileBox, {8, 20, 306, 21});
    NameAfterFrame(fileNameEdit, fileBox);
    browseButton = BrowseButton(fileBox, {319, 19, 23, 23});
    connect(browseButton, &QToolButton::clicked, this, &NewListDialog::chooseFileName);

    auto* titleBox = new QGroupBox(tr("Titel"), this);
    titleBox->setGeometry(8, 62, 350, 49);
    titleEdit = EditAt(titleBox, {8, 20, 334, 21});
    NameAfterFrame(titleEdit, titleBox);

    const OkCancel buttons = OkCancelPair(this, {370, 14, 80, 25}, 32);
    okButton = buttons.ok;
    cancelButton = buttons.cancel;
    connect(okButton, &QPushButton::clicked, this, &NewListDialog::createList);
}

void NewListDialog::buildColumnBoxes()
{
    auto* columnBox = new QGroupBox(tr("Spalten"), this);
    columnBox->setGeometry(192, 118, 175, 106);
    columnsEdit = new QPlainTextEdit(columnBox);
    columnsEdit->setGeometry(6, 18, 163, 62);
    NameAfterFrame(columnsEdit, columnBox);
    maxColumnsLabel(columnBox);

    auto* widthBox = new QGroupBox(tr("Spalten-Breiten"), this);
    widthBox->setGeometry(192, 230, 175, 106);
    widthsEdit = new QPlainTextEdit(widthBox);
    widthsEdit->setGeometry(6, 18, 163, 62);
    NameAfterFrame(widthsEdit, widthBox);
    maxColumnsLabel(widthBox);
}

void NewListDialog::buildControls()
{
    buildFileAndTitle();

    auto* groupBox = new QGroupBox(tr("Gruppen"), this);
    groupBox->setGeometry(8, 118, 175, 156);
    groupsEdit = new QPlainTextEdit(groupBox);
    groupsEdit->setGeometry(6, 18, 163, 132);
    NameAfterFrame(groupsEdit, groupBox);

    auto* clickBox = new QGroupBox(tr("Doppelklick"), this);
    clickBox->setGeometry(8, 280, 175, 68);
    outputWindowRadio = new QRadioButton(tr("Ausgabefenster"), clickBox);
    outputWindowRadio->setGeometry(10, 20, 155, 18);
    editRadio = new QRadioButton(tr("Bearbeiten"), clickBox);
    editRadio->setGeometry(10, 42, 155, 18);
    doubleClickChoice = new QButtonGroup(this);
    doubleClickChoice->addButton(outputWindowRadio, NumberOf(DoubleClickAction::OutputWindow));
    doubleClickChoice->addButton(editRadio, NumberOf(DoubleClickAction::Edit));
    outputWindowRadio->setChecked(true);

    buildColumnBoxes();
    for (QPlainTextEdit* edit : {groupsEdit, columnsEdit, widthsEdit}) {
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        keepCp1252(edit);
    }

    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    statusBar->setGeometry(0, kClientHeight - 19, kClientWidth, 19);

    // Down the left column, then the middle one, then the buttons on the right.
    SetTabChain({fileNameEdit, titleEdit, groupsEdit, outputWindowRadio, editRadio, columnsEdit, widthsEdit, okButton,
                 cancelButton});
    fileNameEdit->setFocus();
}

void NewListDialog::fillFromList(const std::vector<int>& columnWidths)
{
    QStringList groups;
    for (const std::string& name : list_.Settings().GroupNames)
        groups << FromCp1252(name);
    groupsEdit->setPlainText(groups.join(QLatin1Char('\n')));
    QStringList captions;
    QStringList widths;
    for (size_t col = 1; col < columnWidths.size(); ++col) {
        captions << FromCp1252(list_.Caption(ColumnAt(static_cast<int>(col))));
        widths << QString::number(columnWidths[col]);
    }
    columnsEdit->setPlainText(captions.join(QLatin1Char('\n')));
    widthsEdit->setPlainText(widths.join(QLatin1Char('\n')));
}

QStringList NewListDialog::EditLines(const QPlainTextEdit* edit)
{
    QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void NewListDialog::chooseFileName()
{
    ChooserOptions options;
    options.save = true;
    options.types = NewListTypes();
    options.defaultSuffix = QStringLiteral("ini");
    options.folder = ChooserFolder(FromPath(list_.State().ListFileName), DataEnvironment::FromProcess());
    const QString chosen = ChooseFile(this, options);
    if (!chosen.isEmpty())
        fileNameEdit->setText(chosen);
}

QString NewListDialog::listFilePath() const
{
    QString typed = fileNameEdit->text();
    // The "Öffnen" dialog shows list files by their ending; a name without one
    // gets it, as the file chooser gives it.
    if (QFileInfo(typed).suffix().isEmpty())
        typed += typed.endsWith(QLatin1Char('.')) ? QStringLiteral("ini") : QStringLiteral(".ini");
    if (!khio::FolderOf(ToPath(typed)).empty())
        return typed;
    // A bare name would otherwise land in whatever folder the process happens
    // to be in; it goes where the "…" button would have opened the chooser.
    const QString folder = ChooserFolder(FromPath(list_.State().ListFileName), DataEnvironment::FromProcess());
    return QDir(folder).filePath(typed);
}

bool NewListDialog::readSettings(NewListSettings& settings, qsizetype columns)
{
    const QStringList widthLines = EditLines(widthsEdit);
    for (qsizetype i = 0; i < columns; ++i)
        settings.WidthTexts.push_back(i < widthLines.size() ? ToCp1252(widthLines[i]) : std::string());
    settings.Settings.GroupNames = toCp1252(EditLines(groupsEdit));
    settings.Settings.DoubleClick = doubleClickChoice->checkedId() == NumberOf(DoubleClickAction::Edit)
                                        ? DoubleClickAction::Edit
                                        : DoubleClickAction::OutputWindow;
    settings.Settings.Title = ToCp1252(titleEdit->text());
    // Every width and text is checked before a question is asked or a file
    // touched: a typo must not leave a fresh key file beside a half-written list file.
    return RunCommand(this, [&] { CheckListSettings(settings); });
}

void NewListDialog::createList()
{
    if (Trim(ToPath(fileNameEdit->text())).empty()) {
        ShowMessage(this, tr("Kein dateiname eingegeben"));
        chooseFileName();
        return;
    }
    if (Trim(ToCp1252(titleEdit->text())).empty()) {
        ShowMessage(this, tr("Kein Titel eingegeben"));
        titleEdit->setFocus();
        return;
    }

    NewListSettings settings;
    const QStringList columns = EditLines(columnsEdit);
    if (!readSettings(settings, columns.size()))
        return;

    const QString listPath = listFilePath();
    const QString keyPath = FromPath(khio::FolderOf(ToPath(listPath)) + kKeyFileName);
    // Enter alone must never replace a file: the key file may be the open list's.
    if (fileExists(listPath) && !ConfirmYesNoDefaultNo(this, replaceQuestion(listPath)))
        return;
    if (fileExists(keyPath) && !ConfirmYesNoDefaultNo(this, replaceQuestion(keyPath)))
        return;

    RunCommand(this, [&] {
        const KeyFileChange replaced = CreateList(ToPath(keyPath), toCp1252(columns), ToPath(listPath), settings);
        if (openList_)
            openList_(ToPath(listPath), replaced);
    });
    accept();
}
