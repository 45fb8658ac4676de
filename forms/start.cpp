#include "start.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "Mtools/Controls.h"
#include "Mtools/Cp1252.h"
#include "Mtools/Messages.h"
#include "Mtools/ShellOpen.h"
#include "Mtools/TabOrder.h"
#include "Mtools/WindowPlace.h"
#include "store/Format.h"
#include "store/KeyList.h"

namespace {

// The designed size is the outer one; the client area is what is left of it
// once the frame is known, and the buttons keep their place from the left.
constexpr QSize kOuterSize(438, 192);
constexpr int kButtonLeft = 347;
constexpr int kInputLeft = 80;

} // namespace

TFStart::TFStart(QWidget* owner, const KeyList& list, const QString& keyText, int group) : QDialog(owner)
{
    // Whoever opens it only shows it; it frees itself however it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Programm starten"));
    buildControls();

    key->setText(keyText);
    // A list file that cannot be read gives empty proposals.
    const StartCommand command = list.StartCommandOf(group);
    programm->setEditText(FromCp1252(command.Program));
    parameter->setText(FromCp1252(command.Parameter));

    // The native window first, so that the frame is known where the platform
    // tells it before the dialog is shown.
    create();
    PlaceWindow(this, {kOuterSize, true, Placement::Centred()});
}

void TFStart::buildControls()
{
    key = LabelledEdit(this, QStringLiteral("Seriennummer"), {8, 12}, {kInputLeft, 8, 321, 21});

    LabelAt(this, QStringLiteral("Programm"), {8, 40});
    programm = new QComboBox(this);
    programm->setEditable(true);
    programm->setInsertPolicy(QComboBox::NoInsert);
    programm->setGeometry(kInputLeft, 36, 170, 21);
    programm->setValidator(new Cp1252Validator(programm));

    parameter = LabelledEdit(this, QStringLiteral("Parameter"), {8, 68}, {kInputLeft, 64, 170, 21});

    minus = new QCheckBox(QStringLiteral("\"-\" entfernen"), this);
    minus->setGeometry(kInputLeft, 94, 170, 17);
    minus->setChecked(true);

    const OkCancel buttons = OkCancelPair(this, {kButtonLeft, 96, 75, 25}, 32);
    Button1 = buttons.ok;
    Button2 = buttons.cancel;
    SetTabChain({key, programm, parameter, minus, Button1, Button2});

    // The OK result is set before the action runs, so the dialog closes also
    // after a template error.
    connect(Button1, &QPushButton::clicked, this, [this] {
        setResult(Accepted);
        Button1Click();
        accept();
    });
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
