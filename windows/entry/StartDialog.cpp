#include "windows/entry/StartDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "windowkit/Controls.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "windowkit/ShellOpen.h"
#include "windowkit/TabOrder.h"
#include "windowkit/WindowPlace.h"
#include "store/base/Format.h"
#include "store/KeyList.h"

namespace {

// The designed size is the outer one; the client area is what is left of it
// once the frame is known, and the buttons keep their place from the left.
constexpr QSize kOuterSize(438, 192);
constexpr int kButtonLeft = 347;
constexpr int kInputLeft = 80;

} // namespace

StartDialog::StartDialog(QWidget* owner, const KeyList& list, const QString& keyText, int group) : QDialog(owner)
{
    // Whoever opens it only shows it; it frees itself however it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Programm starten"));
    buildControls();

    keyEdit->setText(keyText);
    // A list file that cannot be read gives empty proposals.
    const StartCommand command = list.StartCommandOf(group);
    programBox->setEditText(FromCp1252(command.Program));
    parameterEdit->setText(FromCp1252(command.Parameter));

    // The native window first, so that the frame is known where the platform
    // tells it before the dialog is shown.
    create();
    PlaceWindow(this, {kOuterSize, true, Placement::Centred()});
}

void StartDialog::buildControls()
{
    keyEdit = LabelledEdit(this, tr("Seriennummer"), {8, 12}, {kInputLeft, 8, 321, 21});

    QLabel* programLabel = LabelAt(this, tr("Programm"), {8, 40});
    programBox = new QComboBox(this);
    programBox->setEditable(true);
    programBox->setInsertPolicy(QComboBox::NoInsert);
    programBox->setGeometry(kInputLeft, 36, 170, 21);
    programBox->setValidator(new Cp1252Validator(programBox));
    CaptionFor(programLabel, programBox);

    parameterEdit = LabelledEdit(this, tr("Parameter"), {8, 68}, {kInputLeft, 64, 170, 21});

    removeDashesCheck = new QCheckBox(tr("\"-\" entfernen"), this);
    removeDashesCheck->setGeometry(kInputLeft, 94, 170, 17);
    removeDashesCheck->setChecked(true);

    const OkCancel buttons = OkCancelPair(this, {kButtonLeft, 96, 75, 25}, 32);
    okButton = buttons.ok;
    cancelButton = buttons.cancel;
    SetTabChain({keyEdit, programBox, parameterEdit, removeDashesCheck, okButton, cancelButton});

    // The OK result is set before the action runs, so the dialog closes also
    // after a template error.
    connect(okButton, &QPushButton::clicked, this, [this] {
        setResult(Accepted);
        startProgram();
        accept();
    });
}

void StartDialog::startProgram()
{
    RunCommand(this, [this] {
        std::string keyBytes = ToCp1252(keyEdit->text());
        if (removeDashesCheck->isChecked())
            std::erase(keyBytes, '-');
        const std::string params = Format(ToCp1252(parameterEdit->text()), {keyBytes});
        ShellOpen(this, programBox->currentText(), FromCp1252(params));
    });
}
