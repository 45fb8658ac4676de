#pragma once
// Unit main of rowstamp: its one window, Form1.

#include <QWidget>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The converter's main window: a key file path, a button that picks it and one
// that converts it in place. Closing it ends the program.
class TForm1 final : public QWidget {
public:
    explicit TForm1(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* fname;
    QToolButton* SpeedButton1;
    QPushButton* Button1;
    QPushButton* Button2;
    QFileDialog* Open;

    // Lets the user pick the key file; a cancelled dialog leaves fname as it was.
    void SpeedButton1Click();
    // Converts the file named in fname (asking first when it looks converted)
    // and reports the outcome; failures end up in an error box.
    void Button1Click();
    // Closes the window and with it the program.
    void Button2Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ApplyOuterGeometry();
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
