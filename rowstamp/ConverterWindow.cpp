/*
 * Builds a window that numbers the lines of one key file and tells the user how it went. The path
 * box links the steps: the file dialog only writes into it, and converting reads whatever it then
 * holds, picked or typed. ConvertKeyFile does the work, calls back here for the confirmation and
 * reports failure by exception. Size and place are set at construction and corrected at the first
 * show, when the frame can be known.
 */
#include "ConverterWindow.h"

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

ConverterWindow::ConverterWindow(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("converterWindow"));
    setWindowTitle(QStringLiteral("Form1"));

    fileLabel = new QLabel(QStringLiteral("Keylist"), this);
    fileLabel->setObjectName(QStringLiteral("fileLabel"));

    fileNameEdit = new QLineEdit(this);
    fileNameEdit->setObjectName(QStringLiteral("fileNameEdit"));

    browseButton = new QToolButton(this);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    browseButton->setAutoRaise(true);
    browseButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // Without focus the button stays out of the tab order, and a click leaves the cursor in the
    // path box.
    browseButton->setFocusPolicy(Qt::NoFocus);
    browseButton->setAccessibleName(tr("Datei auswählen"));

    convertButton = new QPushButton(tr("Ändern"), this);
    convertButton->setObjectName(QStringLiteral("convertButton"));
    closeButton = new QPushButton(tr("Schliessen"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // The caption names the path box for a screen reader; "Keylist" has no "&" to escape.
    fileLabel->setBuddy(fileNameEdit);

    // One dialog for the window's lifetime, so it comes back in the folder the
    // user last looked in.
    openDialog = new QFileDialog(this);
    openDialog->setObjectName(QStringLiteral("openDialog"));
    openDialog->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog->setFileMode(QFileDialog::ExistingFile);
    openDialog->setNameFilters({tr("Textdateien (*.txt)"), tr("alle Dateien (*)")});
    openDialog->selectNameFilter(openDialog->nameFilters().constFirst());

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(2);
    pathRow->addWidget(fileNameEdit, 1);
    pathRow->addWidget(browseButton);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(convertButton);
    buttonRow->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(fileLabel);
    layout->addLayout(pathRow);
    layout->addStretch(1);
    layout->addLayout(buttonRow);

    connect(browseButton, &QToolButton::clicked, this, &ConverterWindow::chooseKeyFile);
    connect(convertButton, &QPushButton::clicked, this, &ConverterWindow::convertFile);
    connect(closeButton, &QPushButton::clicked, this, &ConverterWindow::closeWindow);

    // The frame is not known yet, so this gives the inside the full 406 by 135; applyOuterGeometry
    // takes the frame off later.
    resize(kOuterSize);
    move(kTopLeft);
}

void ConverterWindow::chooseKeyFile()
{
    if (openDialog->exec() != QDialog::Accepted)
        return;
    const QStringList chosen = openDialog->selectedFiles();
    if (!chosen.isEmpty())
        fileNameEdit->setText(QDir::toNativeSeparators(chosen.constFirst()));
}

void ConverterWindow::convertFile()
{
    const QString keyFile = fileNameEdit->text();
    try {
        // The callback runs only inside ConvertKeyFile, so the reference to keyFile stays valid.
        // It is called at most once, possibly with the file lock held, if the file looks converted
        // only on the second read.
        const ConversionResult result = ConvertKeyFile(keyFile, [this, &keyFile] {
            return AskConvertAgain(this, AlreadyConvertedQuestion(keyFile));
        });
        // A declined confirmation comes back with converted false and ends without a message.
        if (result.converted)
            ShowMessageBox(this, ConversionReport(result));
    } catch (const RowstampError& error) {
        ShowErrorBox(this, error.text());
    }
}

void ConverterWindow::closeWindow()
{
    close();
}

void ConverterWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show places the window; later ones keep the user's own position and size.
    if (outerGeometryApplied_)
        return;
    outerGeometryApplied_ = true;
    applyOuterGeometry();
    // Some window managers report the frame only after the window is mapped.
    QTimer::singleShot(0, this, &ConverterWindow::applyOuterGeometry);
}

void ConverterWindow::applyOuterGeometry()
{
    // resize() counts the inside, move() includes the frame: margins of 4 left, right and bottom
    // and 24 on top leave 398 by 107. Without a native window the margins count as zero.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(kOuterSize.width() - frame.left() - frame.right(), kOuterSize.height() - frame.top() - frame.bottom());
    move(kTopLeft);
}

void ShowErrorBox(QWidget* parent, const QString& text)
{
    QString shown = text;
    // Compared by character code: "Datei nicht gefunden" ends in a letter and gets the full stop,
    // while an ending such as "!" or ")" sorts lower and stays as it is.
    if (!shown.isEmpty() && shown.back() > QLatin1Char('.'))
        shown += QLatin1Char('.');
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), shown, QMessageBox::Ok, parent);
    box.exec();
}

bool AskConvertAgain(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, ConverterWindow::tr("Bestätigung"), question, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(ConverterWindow::tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(ConverterWindow::tr("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // Closing the box counts as its escape button, so that also gives false.
    return box.clickedButton() == yes;
}

void ShowMessageBox(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}
