#include "start.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

#include "Main.h"
#include "Mtools/Cp1252.h"
#include "Mtools/Messages.h"
#include "Mtools/TabOrder.h"
#include "Mtools/ShellOpen.h"
#include "store/Format.h"
#include "store/ListSettings.h"

namespace {

// The designed size is the outer one, 438 x 192. Until the window system
// tells the frame, the client area takes what a dialog frame with a caption
// bar usually needs; the buttons keep their place from the left.
constexpr QSize kOuterSize(438, 192);
constexpr int kClientWidth = 430;
constexpr int kClientHeight = 165;
constexpr int kInputLeft = 80;

QLabel* addLabel(QWidget* parent, const QString& text, int top)
{
    auto* label = new QLabel(text, parent);
    label->move(8, top);
    return label;
}

} // namespace

TFStart::TFStart(QWidget* owner, const QString& keyText, int group) : QDialog(owner)
{
    // Whoever opens it only shows it; it frees itself however it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Programm starten"));
    setFixedSize(kClientWidth, kClientHeight);

    addLabel(this, QStringLiteral("Seriennummer"), 12);
    key = new QLineEdit(this);
    key->setGeometry(kInputLeft, 8, 321, 21);
    key->setValidator(new Cp1252Validator(key));

    addLabel(this, QStringLiteral("Programm"), 40);
    programm = new QComboBox(this);
    programm->setEditable(true);
    programm->setInsertPolicy(QComboBox::NoInsert);
    programm->setGeometry(kInputLeft, 36, 170, 21);
    programm->setValidator(new Cp1252Validator(programm));

    addLabel(this, QStringLiteral("Parameter"), 68);
    parameter = new QLineEdit(this);
    parameter->setGeometry(kInputLeft, 64, 170, 21);
    parameter->setValidator(new Cp1252Validator(parameter));

    minus = new QCheckBox(QStringLiteral("\"-\" entfernen"), this);
    minus->setGeometry(kInputLeft, 94, 170, 17);
    minus->setChecked(true);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(kClientWidth - 83, 96, 75, 25);
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Abbruch"), this);
    Button2->setGeometry(kClientWidth - 83, 128, 75, 25);

    SetTabChain({key, programm, parameter, minus, Button1, Button2});

    // The OK result is set before the action runs, so the dialog closes also
    // after a template error.
    connect(Button1, &QPushButton::clicked, this, [this] {
        setResult(Accepted);
        Button1Click();
        accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    key->setText(keyText);
    // A list file that cannot be read gives empty proposals.
    const StartCommand command =
        Fmain ? ReadStartCommand(Fmain->state().ListFileName, group) : StartCommand{};
    programm->setEditText(FromCp1252(command.Program));
    parameter->setText(FromCp1252(command.Parameter));

    // The native window first, so that the frame is known where the platform
    // tells it before the dialog is shown.
    create();
    fitOuterSize();
}

void TFStart::fitOuterSize()
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        return;
    setFixedSize(kOuterSize - QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
}

void TFStart::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Some window systems give the frame only once the window is up.
    if (frameGeometry().size() != kOuterSize)
        fitOuterSize();
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFStart::Button1Click()
{
    RunCommand(this, [this] {
        std::string keyBytes = ToCp1252(key->text());
        if (minus->isChecked())
            std::erase(keyBytes, '-');
        const std::string params = Format(ToCp1252(parameter->text()), {keyBytes});
        ShellOpen(this, programm->currentText(), FromCp1252(params));
    });
}
