#include "windows/output/OutputWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include "autotype/KeyBlocks.h"
#include "windowkit/SecretClipboard.h"
#include "windowkit/TextFit.h"
#include "windows/output/TypeKeyCommand.h"
#include "windowkit/WindowPlace.h"
#include "windows/common/Pictures.h"

QPointer<OutputWindow> TheOutputWindow;

namespace {

constexpr int kBlocks = 5;
constexpr int kEditLeft[kBlocks] = {25, 100, 175, 250, 325};
constexpr int kButtonLeft[kBlocks] = {50, 120, 200, 275, 350};

} // namespace

QStringList KeyBlocks(const QString& key)
{
    return SplitKeyBlocks(key, kBlocks);
}

OutputWindow::OutputWindow(QWidget* restoreOnClose)
    : QMainWindow(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), restoreOnClose_(restoreOnClose)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("outputWindow"));
    setWindowTitle(tr("Ausgabe"));

    auto* client = new QWidget(this);
    client->setFixedSize(409, 66);
    buildBlocks(client);
    // Boxes as high as a line of a larger font needs.
    FitTexts(client);
    setCentralWidget(client);
    buildMenu();

    // Fixed size: the client area plus the menu bar above it, whose height
    // follows the font.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    placeAtCorner();
}

void OutputWindow::buildBlocks(QWidget* client)
{
    copyButtons = new QButtonGroup(this);
    copyButtons->setExclusive(true);
    const QIcon copyPicture = Picture("copy");
    for (int i = 0; i < kBlocks; ++i) {
        blockEdit[i] = new QLineEdit(client);
        blockEdit[i]->setObjectName(QStringLiteral("blockEdit%1").arg(i + 1));
        blockEdit[i]->setGeometry(kEditLeft[i], 10, 70, 21);
        blockEdit[i]->setAccessibleName(tr("Block %1").arg(i + 1));
    }
    for (int i = 0; i < kBlocks; ++i) {
        copyButton[i] = new QToolButton(client);
        copyButton[i]->setObjectName(QStringLiteral("copyButton%1").arg(i + 1));
        copyButton[i]->setGeometry(kButtonLeft[i], 35, 23, 22);
        copyButton[i]->setIcon(copyPicture);
        copyButton[i]->setIconSize(QSize(16, 16));
        copyButton[i]->setCheckable(true);
        copyButton[i]->setAutoRaise(true);
        copyButton[i]->setFocusPolicy(Qt::NoFocus);
        copyButton[i]->setAccessibleName(tr("Block %1 kopieren").arg(i + 1));
        copyButtons->addButton(copyButton[i], i + 1);
        connect(copyButton[i], &QToolButton::clicked, this, [this, i] { copyBlock(i + 1); });
    }
    copyButton[0]->setChecked(true);
}

void OutputWindow::buildMenu()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    QMenu* copyMenu = bar->addMenu(tr("&Einfügen"));
    copyMenu->setObjectName(QStringLiteral("copyMenu"));
    for (int i = 0; i < kBlocks; ++i) {
        const QString caption = i == 0 ? tr("Spalte 1") : tr("Spalte &%1").arg(i + 1);
        copyItem[i] = copyMenu->addAction(caption);
        copyItem[i]->setObjectName(QStringLiteral("copyItem%1").arg(i + 1));
        copyItem[i]->setShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + i)));
        // The menu item copies without changing which button is down.
        connect(copyItem[i], &QAction::triggered, this, [this, i] { copyBlock(i + 1); });
    }
    QAction* closeItem = bar->addAction(tr("&Schliessen"));
    closeItem->setObjectName(QStringLiteral("closeItem"));
    connect(closeItem, &QAction::triggered, this, &OutputWindow::closeWindow);

    // Beside the menus, so the designed client area keeps its size.
    typeKeyButton = new QToolButton(bar);
    typeKeyButton->setObjectName(QStringLiteral("typeKeyButton"));
    typeKeyButton->setText(tr("Eintippen"));
    typeKeyButton->setIcon(Picture("type"));
    typeKeyButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    typeKeyButton->setAutoRaise(true);
    typeKeyButton->setFocusPolicy(Qt::NoFocus);
    typeKeyButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    typeKeyButton->setToolTip(tr("Schlüssel in das zuletzt aktive Fenster eines anderen Programms tippen"));
    bar->setCornerWidget(typeKeyButton, Qt::TopRightCorner);
    connect(typeKeyButton, &QToolButton::clicked, this, &OutputWindow::typeKey);
    fitTypeButton();
}

void OutputWindow::fitTypeButton()
{
    if (!typeKeyButton || !centralWidget())
        return;
    typeKeyButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The window is as wide as its designed client area; longer captions
    // (another language, a larger font) must not push the menus into an overflow.
    if (menuBar()->sizeHint().width() > centralWidget()->width())
        typeKeyButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    typeKeyButton->setAccessibleName(typeKeyButton->text());
}

void OutputWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitTypeButton();
}

OutputWindow::~OutputWindow() = default;

void OutputWindow::placeAtCorner()
{
    // The native window first, so that the frame (the outer size) is known
    // where the platform tells it before the window is shown.
    create();
    PlaceWindow(this, {QSize(), true, Placement::At(Qt::TopRightCorner, QPoint(20, 20))});
}

void OutputWindow::ShowKeyBlocks(const QString& key, const TypingOptions& typing)
{
    key_ = key;
    typing_ = typing;
    const QStringList blocks = KeyBlocks(key);
    for (int i = 0; i < kBlocks; ++i)
        blockEdit[i]->setText(i < blocks.size() ? blocks[i] : QString());
    copyBlock(1);
}

void OutputWindow::copyBlock(int n)
{
    if (n < 1 || n > kBlocks)
        return;
    // Marked as a secret; an empty box leaves the clipboard as it was.
    blockEdit[n - 1]->selectAll();
    CopySecretText(blockEdit[n - 1]->text());
}

void OutputWindow::typeKey()
{
    // The window stays open: a key asked for twice is typed twice.
    TypeKeyCommand(this, key_, typing_, false);
}

void OutputWindow::closeWindow()
{
    close();
}

void OutputWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (TheOutputWindow == this)
        TheOutputWindow = nullptr;
    if (restoreOnClose_)
        restoreOnClose_->showNormal();
}
