/*
 * Collects a file name, a separator and the values shared by all imported records, and hands them
 * as ImportOptions to the KeyList. The constructor creates the controls first, because FormCreate
 * then fills the group box with the list's names. Button1Click checks the texts, converts them and
 * runs the import; the dialog closes only if that succeeds. The list is held by reference and has
 * to outlive the dialog.
 */
#include "Import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "FieldCheck.h"
#include "Mtools/Controls.h"
#include "Mtools/Cp1252.h"
#include "Mtools/FileChooser.h"
#include "Mtools/Messages.h"
#include "Mtools/TabOrder.h"
#include "Mtools/WindowPlace.h"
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
    // Qt stacks override cursors, one restore for each set; a copy of this object would restore
    // twice for one set.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

TFimport::TFimport(QWidget* owner, KeyList& list) : QDialog(owner), list_(list)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Datei-Import"));
    buildControls();
    FormCreate();
    PlaceWindow(this, {kOuterSize, false, Placement::Centred()});
}

void TFimport::buildControls()
{
    dateiname = LabelledEdit(this, QStringLiteral("Datei:"), {8, 12}, {64, 8, 250, 21});
    SpeedButton1 = BrowseButton(this, {317, 7, 23, 23});
    connect(SpeedButton1, &QToolButton::clicked, this, &TFimport::SpeedButton1Click);

    LabelAt(this, QStringLiteral("Trennung"), {8, 40});
    Trennung = new QComboBox(this);
    Trennung->setGeometry(64, 36, 110, 21);
    // The position of an item is its index into kSeparators. A new item needs its character at the
    // same place there, and the limit of 3 in Button1Click has to grow with it.
    Trennung->addItems({QStringLiteral("Tab"), QStringLiteral("Semikolon"), QStringLiteral("Komma")});
    Trennung->setCurrentIndex(0);

    // Creates ed1, ed2, ed4, edgruppe and capslock, so it has to run before SetTabChain uses them.
    buildSharedValues();

    const OkCancel buttons = OkCancelPair(this, {352, 8, 80, 25}, 32);
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    connect(Button1, &QPushButton::clicked, this, &TFimport::Button1Click);

    // Trennung comes last, after both buttons, although it stands near the top of the dialog.
    SetTabChain({dateiname, ed1, ed2, ed4, edgruppe, capslock, Button1, Button2, Trennung});
    dateiname->setFocus();
}

void TFimport::buildSharedValues()
{
    auto* extra = new QGroupBox(QStringLiteral("zusätzliche Informationen"), this);
    // The controls below are children of the group box and count from its corner: x = 80 inside it
    // is x = 88 in the dialog.
    extra->setGeometry(8, 66, 326, 136);
    ed1 = LabelledEdit(extra, QStringLiteral("Hersteller"), {8, 22}, {80, 18, 236, 21});
    ed2 = LabelledEdit(extra, QStringLiteral("Programm"), {8, 46}, {80, 42, 236, 21});
    ed4 = LabelledEdit(extra, QStringLiteral("Bemerkung"), {8, 70}, {80, 66, 236, 21});
    LabelAt(extra, QStringLiteral("Gruppe"), {8, 94});
    edgruppe = new QComboBox(extra);
    edgruppe->setGeometry(80, 90, 150, 21);
    capslock = new QCheckBox(QStringLiteral("Seriennummer in GROSSBUCHSTABEN"), extra);
    capslock->setGeometry(8, 114, 310, 18);
    capslock->setChecked(true);
    capslock->setToolTip(QStringLiteral(
        "Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in GROSSE umgewandelt"));
}

void TFimport::FormCreate()
{
    // Read from the file now, not from the tabs: an edit made since the list
    // was opened shows here already.
    for (const std::string& name : list_.GroupNames())
        edgruppe->addItem(FromCp1252(name));
    // The position in the box later becomes the group number, item 0 being group 1. The names
    // therefore have to stay in the list's order, with none sorted or left out.
    edgruppe->setCurrentIndex(edgruppe->count() > 0 ? 0 : -1);
}

void TFimport::SpeedButton1Click()
{
    ChooserOptions options;
    options.types = kImportTypes;
    const QString chosen = ChooseFile(this, options);
    // An empty result leaves a name that was typed before as it is.
    if (!chosen.isEmpty())
        dateiname->setText(chosen);
}

void TFimport::Button1Click()
{
    // Checked before any option is built, so a refused text leaves the key file untouched.
    if (!FieldsFitKeyFile(this, {ed1->text(), ed2->text(), ed4->text()}))
        return;
    ImportOptions options;
    // The file name takes the conversion for paths; the record texts below go to Cp1252, the
    // encoding in which the list's own names are read.
    options.FileName = ToPath(dateiname->text());
    const int sep = Trennung->currentIndex();
    // Index 1 gives ';'. The index is -1 when nothing is selected; that and anything beyond the
    // array fall back to the tab.
    options.ImportSeparator = kSeparators[sep >= 0 && sep < 3 ? sep : 0];
    options.Manufacturer = ToCp1252(ed1->text());
    options.Program = ToCp1252(ed2->text());
    options.Group = edgruppe->currentIndex() + 1;   // -1 + 1 = 0 when the list has no groups
    options.DefaultRemark = ToCp1252(ed4->text());
    options.UpperCase = capslock->isChecked();
    // The cursor object lives inside the lambda, so the normal cursor is back before RunCommand
    // goes on, whether the import returned or raised.
    const bool imported = RunCommand(this, [&] {
        const WaitCursor wait;
        list_.Import(options);
    });
    if (imported)
        accept();
}
