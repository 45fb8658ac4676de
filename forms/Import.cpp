#include "Import.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

#include "Main.h"
#include "Mtools/Cp1252.h"
#include "Mtools/Messages.h"
#include "Mtools/TabOrder.h"
#include "store/Import.h"
#include "store/ListSettings.h"

namespace {

constexpr QSize kOuterSize(465, 260);

// The import separators in the order of the "Trennung" items.
constexpr char kSeparators[] = {'\t', ';', ','};

// Shows the wait cursor for as long as it lives, also when the import raises.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QLabel* labelAt(const QString& text, QWidget* parent, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

QLineEdit* editAt(QWidget* parent, int x, int y, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, 21);
    edit->setValidator(new Cp1252Validator(edit));
    return edit;
}

} // namespace

TFimport::TFimport(QWidget* owner) : QDialog(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Datei-Import"));
    buildControls();
    FormCreate();

    // The outer size includes the frame; the owner's frame is the best guess of
    // what the window system adds before this window is shown.
    const QSize frame = owner ? owner->frameGeometry().size() - owner->size() : QSize(0, 0);
    resize(kOuterSize - frame);
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - QPoint(kOuterSize.width() / 2, kOuterSize.height() / 2));
}

void TFimport::buildControls()
{
    labelAt(QStringLiteral("Datei:"), this, 8, 12);
    dateiname = editAt(this, 64, 8, 250);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setGeometry(317, 7, 23, 23);
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    connect(SpeedButton1, &QToolButton::clicked, this, &TFimport::SpeedButton1Click);

    labelAt(QStringLiteral("Trennung"), this, 8, 40);
    Trennung = new QComboBox(this);
    Trennung->setGeometry(64, 36, 110, 21);
    Trennung->addItems({QStringLiteral("Tab"), QStringLiteral("Semikolon"), QStringLiteral("Komma")});
    Trennung->setCurrentIndex(0);

    auto* extra = new QGroupBox(QStringLiteral("zusätzliche Informationen"), this);
    extra->setGeometry(8, 66, 326, 136);
    labelAt(QStringLiteral("Hersteller"), extra, 8, 22);
    ed1 = editAt(extra, 80, 18, 236);
    labelAt(QStringLiteral("Programm"), extra, 8, 46);
    ed2 = editAt(extra, 80, 42, 236);
    labelAt(QStringLiteral("Bemerkung"), extra, 8, 70);
    ed4 = editAt(extra, 80, 66, 236);
    labelAt(QStringLiteral("Gruppe"), extra, 8, 94);
    edgruppe = new QComboBox(extra);
    edgruppe->setGeometry(80, 90, 150, 21);
    capslock = new QCheckBox(QStringLiteral("Seriennummer in GROSSBUCHSTABEN"), extra);
    capslock->setGeometry(8, 114, 310, 18);
    capslock->setChecked(true);
    capslock->setToolTip(QStringLiteral(
        "Nach Verlassen des Feldes Schlüssel werden kleine Buchstaben in GROSSE umgewandelt"));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(352, 8, 80, 25);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TFimport::Button1Click);
    Button2 = new QPushButton(QStringLiteral("Abbruch"), this);
    Button2->setGeometry(352, 40, 80, 25);
    connect(Button2, &QPushButton::clicked, this, &TFimport::reject);

    SetTabChain({dateiname, ed1, ed2, ed4, edgruppe, capslock, Button1, Button2, Trennung});
    dateiname->setFocus();
}

void TFimport::FormCreate()
{
    if (!Fmain)
        return;
    // Read from the file now, not from the tabs: an edit made since the list
    // was opened shows here already.
    for (const std::string& name : ReadGroupNames(Fmain->state().ListFileName))
        edgruppe->addItem(FromCp1252(name));
    edgruppe->setCurrentIndex(edgruppe->count() > 0 ? 0 : -1);
}

void TFimport::SpeedButton1Click()
{
    QFileDialog Open(this);
    Open.setOption(QFileDialog::DontUseNativeDialog);
    Open.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets a typed name of a file that does not exist through.
    Open.setFileMode(QFileDialog::AnyFile);
    Open.setNameFilters({QStringLiteral("Text-Dateien (*.txt)"), QStringLiteral("Alle Dateien (*)")});
    // The list of file types shows the names alone, without their patterns.
    Open.setOption(QFileDialog::HideNameFilterDetails);
    if (Open.exec() != QDialog::Accepted || Open.selectedFiles().isEmpty())
        return;
    dateiname->setText(QDir::toNativeSeparators(Open.selectedFiles().first()));
}

void TFimport::Button1Click()
{
    ImportOptions options;
    options.FileName = ToPath(dateiname->text());
    const int sep = Trennung->currentIndex();
    options.ImportSeparator = kSeparators[sep >= 0 && sep < 3 ? sep : 0];
    options.Manufacturer = ToCp1252(ed1->text());
    options.Program = ToCp1252(ed2->text());
    options.Group = edgruppe->currentIndex() + 1;   // -1 + 1 = 0 when the list has no groups
    options.DefaultRemark = ToCp1252(ed4->text());
    options.UpperCase = capslock->isChecked();
    if (Fmain) {
        RunCommand(this, [&] {
            const WaitCursor wait;
            ImportKeys(Fmain->state(), options);
        });
    }
    accept();
}
