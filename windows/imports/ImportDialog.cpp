/*
 * Turns a path, a separator and a few shared values into one ImportOptions and hands it to the key
 * list. The constructor lays out the controls before it fills the group box, since fillGroups adds
 * to a box that buildSharedValues makes. OK then runs three steps in order: the texts are checked,
 * the questions are asked, the records are imported. A step that does not succeed ends the run and
 * leaves the dialog open.
 */
#include "windows/imports/ImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "windows/common/FieldCheck.h"
#include "windows/common/SameKeyQuestions.h"
#include "windowkit/Controls.h"
#include "windowkit/Cp1252.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "windowkit/TabOrder.h"
#include "windowkit/WindowPlace.h"
#include "store/KeyList.h"

namespace {

constexpr QSize kOuterSize(465, 260);

// The import separators in the order of the "Trennung" items.
constexpr char kSeparators[] = {'\t', ';', ','};

// Shows the wait cursor for as long as it lives, also when the import raises.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    // The constructor pushes one cursor onto Qt's override stack and the destructor pops one; a
    // copy would pop a second time without having pushed.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

ImportDialog::ImportDialog(QWidget* owner, KeyList& list) : QDialog(owner), list_(list)
{
    // Qt deletes the dialog once it closes, so it has to be created with new, and pointers to it
    // are dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Datei-Import"));
    buildControls();
    fillGroups();
    PlaceWindow(this, {kOuterSize, false, Placement::Centred()});
}

void ImportDialog::buildControls()
{
    fileNameEdit = LabelledEdit(this, tr("Datei:"), {8, 12}, {64, 8, 250, 21});
    browseButton = BrowseButton(this, {317, 7, 23, 23});
    connect(browseButton, &QToolButton::clicked, this, &ImportDialog::chooseImportFile);

    QLabel* separatorLabel = LabelAt(this, tr("Trennung"), {8, 40});
    separatorBox = new QComboBox(this);
    CaptionFor(separatorLabel, separatorBox);
    separatorBox->setGeometry(64, 36, 110, 21);
    separatorBox->addItems({tr("Tab"), tr("Semikolon"), tr("Komma")});
    separatorBox->setCurrentIndex(0);

    buildSharedValues();

    const OkCancel buttons = OkCancelPair(this, {352, 8, 80, 25}, 32);
    okButton = buttons.ok;
    cancelButton = buttons.cancel;
    connect(okButton, &QPushButton::clicked, this, &ImportDialog::runImport);

    // Top to bottom on the left, then the buttons on the right.
    SetTabChain({fileNameEdit, separatorBox, manufacturerEdit, programEdit, remarkEdit, groupBox, upperCaseCheck,
                 okButton, cancelButton});
    fileNameEdit->setFocus();
}

void ImportDialog::buildSharedValues()
{
    auto* extra = new QGroupBox(tr("zusätzliche Informationen"), this);
    extra->setGeometry(8, 66, 326, 136);
    // Positions count from the frame's corner: x 80 in a frame that starts at x 8 is 88 in the
    // dialog.
    manufacturerEdit = LabelledEdit(extra, tr("Hersteller"), {8, 22}, {80, 18, 236, 21});
    programEdit = LabelledEdit(extra, tr("Programm"), {8, 46}, {80, 42, 236, 21});
    remarkEdit = LabelledEdit(extra, tr("Bemerkung"), {8, 70}, {80, 66, 236, 21});
    QLabel* groupLabel = LabelAt(extra, tr("Gruppe"), {8, 94});
    groupBox = new QComboBox(extra);
    CaptionFor(groupLabel, groupBox);
    groupBox->setGeometry(80, 90, 150, 21);
    upperCaseCheck = new QCheckBox(tr("Seriennummer in GROSSBUCHSTABEN"), extra);
    upperCaseCheck->setGeometry(8, 114, 310, 18);
    upperCaseCheck->setChecked(true);
    upperCaseCheck->setToolTip(tr(
        "Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in GROSSE umgewandelt"));
}

void ImportDialog::fillGroups()
{
    // Read from the file now, not from the tabs: an edit made since the list
    // was opened shows here already.
    for (const std::string& name : list_.GroupNames())
        groupBox->addItem(FromCp1252(name));
    groupBox->setCurrentIndex(groupBox->count() > 0 ? 0 : -1);
}

void ImportDialog::chooseImportFile()
{
    ChooserOptions options;
    options.types = ImportTypes();
    const QString chosen = ChooseFile(this, options);
    // An empty result means that nothing was picked; the path entered before stays.
    if (!chosen.isEmpty())
        fileNameEdit->setText(chosen);
}

void ImportDialog::runImport()
{
    if (!FieldsFitKeyFile(this, {manufacturerEdit->text(), programEdit->text(), remarkEdit->text()}))
        return;
    ImportOptions options;
    options.FileName = ToPath(fileNameEdit->text());
    const int sep = separatorBox->currentIndex();
    // Item 1, "Semikolon", gives ';'. An index outside 0 to 2, such as -1 for no selection, falls
    // back to the tab instead of reading outside the array.
    options.ImportSeparator = kSeparators[sep >= 0 && sep < 3 ? sep : 0];
    options.Manufacturer = ToCp1252(manufacturerEdit->text());
    options.Program = ToCp1252(programEdit->text());
    // Group numbers start at 1, combo indexes at 0: the third item, index 2, is group 3. The items
    // must therefore keep the order of GroupNames.
    options.Group = groupBox->currentIndex() + 1;   // -1 + 1 = 0 when the list has no groups
    options.DefaultRemark = ToCp1252(remarkEdit->text());
    options.UpperCase = upperCaseCheck->isChecked();
    bool mayImport = false;
    // An exception in MayImportKeys skips the assignment, so the flag stays false and nothing is
    // imported.
    RunCommand(this, [&] { mayImport = MayImportKeys(this, list_, options); });
    if (!mayImport)
        return;   // the input stays
    // The wait cursor lives only inside the lambda, so it does not cover the questions above and
    // is gone when RunCommand returns.
    const bool imported = RunCommand(this, [&] {
        const WaitCursor wait;
        list_.Import(options);
    });
    if (imported)
        accept();
}
