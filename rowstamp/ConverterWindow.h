#pragma once
// The one window of rowstamp, the converter (its title is "Form1").

#include <QCoreApplication>
#include <QWidget>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The converter's main window: a key file path, a button that picks it and one
// that converts it in place. Closing it ends the program.
class ConverterWindow final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(ConverterWindow)

public:
    explicit ConverterWindow(QWidget* parent = nullptr);

    QLabel* fileLabel;
    QLineEdit* fileNameEdit;
    QToolButton* browseButton;
    QPushButton* convertButton;
    QPushButton* closeButton;
    QFileDialog* openDialog;

    // Lets the user pick the key file; a cancelled dialog leaves fileNameEdit as it was.
    void chooseKeyFile();
    // Converts the file named in fileNameEdit (asking first when it looks
    // converted) and reports the outcome; failures end up in an error box.
    void convertFile();
    // Closes the window and with it the program.
    void closeWindow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyOuterGeometry();
    bool outerGeometryApplied_ = false;
};

// Shows `text` the way the toolkit shows an error that ended an action: caption
// the application name, stop icon, one "OK"; a full stop is added when the text
// ends with a character sorting after ".".
void ShowErrorBox(QWidget* parent, const QString& text);

// Asks the confirmation question (caption "Bestätigung", "&Ja"/"&Nein", Nein
// the default and the answer to Escape); true only for Ja.
bool AskConvertAgain(QWidget* parent, const QString& question);

// A plain message: caption the application name, no icon, one "OK".
void ShowMessageBox(QWidget* parent, const QString& text);
