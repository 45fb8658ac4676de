/*
 * Lets the user name a key file, by typing or through a dialog, and has it converted in place. The
 * path field carries the choice from the dialog to the conversion, which reads it afresh at each
 * press. ConvertKeyFile either returns a result, shown as a message if something was converted, or
 * throws, which becomes an error box. The first show sets the outer geometry twice, at once and
 * again from the event loop.
 */
#include "main.h"

#include "Convert.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// The window's place and outer size, frame included, as users know it.
constexpr QPoint kTopLeft(268, 214);
constexpr QSize kOuterSize(406, 135);
}

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));

    Label1 = new QLabel(QStringLiteral("Keylist"), this);
    Label1->setObjectName(QStringLiteral("Label1"));

    fname = new QLineEdit(this);
    fname->setObjectName(QStringLiteral("fname"));

    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    SpeedButton1->setFocusPolicy(Qt::NoFocus);

    Button1 = new QPushButton(QStringLiteral("Ändern"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Schliessen"), this);
    Button2->setObjectName(QStringLiteral("Button2"));

    // One dialog for the window's lifetime, so it comes back in the folder the
    // user last looked in.
    Open = new QFileDialog(this);
    Open->setObjectName(QStringLiteral("Open"));
    Open->setAcceptMode(QFileDialog::AcceptOpen);
    Open->setFileMode(QFileDialog::ExistingFile);
    Open->setNameFilters({QStringLiteral("Textdateien (*.txt)"), QStringLiteral("alle Dateien (*)")});
    // Filters are selected by their full text, so taking the first entry from the dialog itself
    // keeps this right when the wording changes.
    Open->selectNameFilter(Open->nameFilters().constFirst());

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(2);
    pathRow->addWidget(fname, 1);
    pathRow->addWidget(SpeedButton1);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(Button1);
    buttonRow->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addLayout(pathRow);
    // The stretch takes the spare height, which keeps the buttons at the bottom edge when the
    // window grows.
    layout->addStretch(1);
    layout->addLayout(buttonRow);

    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    resize(kOuterSize);
    move(kTopLeft);
}

void TForm1::SpeedButton1Click()
{
    if (Open->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = Open->selectedFiles();
    // The dialog only fills the field; the file is not touched until Button1 is pressed.
    if (!chosen.isEmpty())
        fname->setText(QDir::toNativeSeparators(chosen.constFirst()));
}

void TForm1::Button1Click()
{
    // The text is passed on untrimmed; an empty field ends as "Datei nicht gefunden" in the error
    // box.
    const QString keyFile = fname->text();
    try {
        const ConversionResult result = ConvertKeyFile(keyFile, [this, &keyFile] {
            return AskConvertAgain(this, AlreadyConvertedQuestion(keyFile));
        });
        if (result.converted)
            ShowMessageBox(this, ConversionReport(result));
    } catch (const RowstampError& error) {
        // File and rewrite errors arrive here already turned into RowstampError, with a text fit
        // for the user.
        ShowErrorBox(this, error.text());
    }
}

void TForm1::Button2Click()
{
    close();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (outerGeometryApplied_)
        return;
    // Set before the geometry is applied, so a further show event neither resizes the window nor
    // queues another timer.
    outerGeometryApplied_ = true;
    ApplyOuterGeometry();
    // Some window managers report the frame only after the window is mapped.
    QTimer::singleShot(0, this, &TForm1::ApplyOuterGeometry);
}

void TForm1::ApplyOuterGeometry()
{
    // The frame is taken off because resize() sets the inside: with 5 on each side and 30 on top,
    // 406 by 135 becomes 396 by 100. Before a native window exists, nothing is subtracted.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(kOuterSize.width() - frame.left() - frame.right(), kOuterSize.height() - frame.top() - frame.bottom());
    move(kTopLeft);
}

void ShowErrorBox(QWidget* parent, const QString& text)
{
    QString shown = text;
    // Letters and digits sort after the full stop and get one added; a text already ending in one
    // is left alone, and the empty check keeps back() from reading an empty string.
    if (!shown.isEmpty() && shown.back() > QLatin1Char('.'))
        shown += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), shown, QMessageBox::Ok, parent);
    box.exec();
}

bool AskConvertAgain(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Best\u00e4tigung"), question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    // With custom buttons the escape answer is named outright, so leaving the box without a choice
    // counts as Nein and the file stays as it is.
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void ShowMessageBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}
