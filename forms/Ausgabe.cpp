/*
 * Splits a key at its dashes into at most five blocks and offers them in a small window that stays
 * on top, where a button or menu item copies one block to the clipboard. ShowKeyBlocks fills the
 * boxes and copies the first block; buttons and menu items go through the same copyBlock. Blocks
 * are numbered from 1 there, while the arrays start at 0. Closing the window clears the global
 * Fausgabe and brings back the window passed to the constructor.
 */
#include "Ausgabe.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "Mtools/SecretClipboard.h"
#include "Mtools/WindowPlace.h"
#include "Pictures.h"

// Null while no window is open; the main window makes a new one only then and otherwise reuses
// this one.
QPointer<TFausgabe> Fausgabe;

namespace {

// The two position arrays below need one entry per block: with a larger count and no new entries,
// the added controls would sit at 0.
constexpr int kBlocks = 5;
constexpr int kRestLimit = 255;
constexpr int kEditLeft[kBlocks] = {25, 100, 175, 250, 325};
constexpr int kButtonLeft[kBlocks] = {50, 120, 200, 275, 350};

// Removes every character of code 32 or less from both ends.
QString trimControls(const QString& text)
{
    // Characters inside the text stay: a tab, "AB C" and a line end give "AB C". Text made only of
    // such characters gives an empty string, because both loops stop where begin meets end.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// Cuts off the part before the next dash until the rest is empty or five blocks are found. "A--B"
// gives "A", "" and "B", so an empty block keeps its place, but "AB-" gives only "AB" because
// nothing is left after the dash. Of "1-2-3-4-5-6" the 6 is dropped. An empty key gives an empty
// list.
QStringList KeyBlocks(const QString& key)
{
    QStringList blocks;
    QString rest = key;
    while (!rest.isEmpty() && blocks.size() < kBlocks) {
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        QString piece;
        if (dash < 0) {
            piece = rest;
            rest.clear();
        } else {
            piece = rest.left(dash);
            // Only the first 255 characters after a dash take part.
            rest = rest.mid(dash + 1, kRestLimit);
        }
        blocks << trimControls(piece);
    }
    return blocks;
}

// The window passed in does not become the parent and so does not own this one; closing frees it
// through WA_DeleteOnClose.
TFausgabe::TFausgabe(QWidget* restoreOnClose)
    : QMainWindow(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), restoreOnClose_(restoreOnClose)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Fausgabe"));
    setWindowTitle(QStringLiteral("Ausgabe"));

    auto* client = new QWidget(this);
    client->setFixedSize(409, 66);
    buildBlocks(client);
    setCentralWidget(client);
    buildMenu();

    // Fixed size: the client area plus the menu bar above it, whose height
    // follows the font.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    FormCreate();
}

void TFausgabe::buildBlocks(QWidget* client)
{
    spGroup = new QButtonGroup(this);
    // At most one button is down at a time; pressing one releases the other.
    spGroup->setExclusive(true);
    const QIcon copyPicture = Picture("copy");
    for (int i = 0; i < kBlocks; ++i) {
        Edit[i] = new QLineEdit(client);
        Edit[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        Edit[i]->setGeometry(kEditLeft[i], 10, 70, 21);
    }
    for (int i = 0; i < kBlocks; ++i) {
        sp[i] = new QToolButton(client);
        sp[i]->setObjectName(QStringLiteral("sp%1").arg(i + 1));
        sp[i]->setGeometry(kButtonLeft[i], 35, 23, 22);
        sp[i]->setIcon(copyPicture);
        sp[i]->setIconSize(QSize(16, 16));
        sp[i]->setCheckable(true);
        sp[i]->setAutoRaise(true);
        // A click leaves the keyboard focus where it is, and Tab passes over the buttons.
        sp[i]->setFocusPolicy(Qt::NoFocus);
        spGroup->addButton(sp[i], i + 1);
        // clicked also comes for the button that is already down, so the same block can be copied
        // again; toggled would stay silent then.
        connect(sp[i], &QToolButton::clicked, this, [this, i] { copyBlock(i + 1); });
    }
    sp[0]->setChecked(true);
}

void TFausgabe::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* einfuegen = bar->addMenu(QStringLiteral("&Einfügen"));
    einfuegen->setObjectName(QStringLiteral("Einfgen1"));
    for (int i = 0; i < kBlocks; ++i) {
        const QString caption = i == 0 ? QStringLiteral("Spalte 1") : QStringLiteral("Spalte &%1").arg(i + 1);
        Spalte[i] = einfuegen->addAction(caption);
        Spalte[i]->setObjectName(QStringLiteral("Spalte%1").arg(i + 1));
        // The digit keys have consecutive codes, so i = 0 gives Alt+1 and i = 4 gives Alt+5.
        Spalte[i]->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i)));
        // The menu item copies without changing which button is down.
        connect(Spalte[i], &QAction::triggered, this, [this, i] { copyBlock(i + 1); });
    }
    QAction* schliessen = bar->addAction(QStringLiteral("&Schliessen"));
    schliessen->setObjectName(QStringLiteral("Schliessen1"));
    connect(schliessen, &QAction::triggered, this, &TFausgabe::Schliessen1Click);
}

TFausgabe::~TFausgabe() = default;

void TFausgabe::FormCreate()
{
    // The native window first, so that the frame (the outer size) is known
    // where the platform tells it before the window is shown.
    create();
    PlaceWindow(this, {QSize(), true, Placement::At(Qt::TopRightCorner, QPoint(20, 20))});
}

void TFausgabe::ShowKeyBlocks(const QString& key)
{
    const QStringList blocks = KeyBlocks(key);
    // Goes through all five boxes, not just the blocks found: "AB-CD" fills two and empties three,
    // so no block of the key shown before remains.
    for (int i = 0; i < kBlocks; ++i)
        Edit[i]->setText(i < blocks.size() ? blocks[i] : QString());
    copyBlock(1);
}

void TFausgabe::copyBlock(int n)
{
    // n - 1 indexes Edit, so numbers outside 1 to 5 are dropped here.
    if (n < 1 || n > kBlocks)
        return;
    // Marked as a secret; an empty box leaves the clipboard as it was.
    Edit[n - 1]->selectAll();
    CopySecretText(Edit[n - 1]->text());
}

void TFausgabe::Schliessen1Click()
{
    close();
}

void TFausgabe::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Deletion on close is deferred, so the QPointer would still hold the closing window for a
    // moment. Cleared here, a request right after the close gets a new window. The comparison
    // leaves the pointer alone if it refers to another one.
    if (Fausgabe == this)
        Fausgabe = nullptr;
    // Undoes the minimising that the main window does when it opens this one.
    if (restoreOnClose_)
        restoreOnClose_->showNormal();
}
