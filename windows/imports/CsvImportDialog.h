#pragma once
// The CSV import dialog: reads the first rows of a CSV file, lets the user say
// how to read it and which column fills which field, shows what would come in,
// and hands the choices back. The main window does the import.

#include <QDialog>
#include <QString>
#include <optional>

#include "store/exchange/CsvImport.h"

struct CsvColumnChoices;
class KeyList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;

class CsvImportDialog final : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog over `owner` with the groups of `list`, from which
    // the counts are taken; it writes nothing.
    CsvImportDialog(QWidget* owner, const KeyList& list);

    // Reads the first rows of the file at path and finds how to read it; an
    // error shows in the error box and leaves the dialog without a file.
    void openFile(const QString& path);
    // Shows the file chooser; a picked file is opened.
    void chooseFile();
    // OK: checks the whole file; an error shows and the dialog stays open.
    void okClick();

    // The choices as they stand: what the import is to run with.
    CsvImportOptions options() const;
    // What the last check of the whole file gave.
    const CsvOutcome& planned() const { return planned_; }

    QLineEdit* fileNameEdit = nullptr;
    QToolButton* browseButton = nullptr;
    QComboBox* separatorBox = nullptr;
    QComboBox* encodingBox = nullptr;
    QCheckBox* captionsCheck = nullptr;
    QLabel* keyColumnNote = nullptr;
    QTableWidget* previewTable = nullptr;
    QComboBox* groupColumnBox = nullptr;
    QComboBox* manufacturerColumnBox = nullptr;
    QComboBox* programColumnBox = nullptr;
    QComboBox* keyColumnBox = nullptr;
    QListWidget* remarkColumnList = nullptr;
    QComboBox* groupBox = nullptr;
    QCheckBox* newGroupsCheck = nullptr;
    QRadioButton* replaceRadio = nullptr;
    QRadioButton* leaveOutRadio = nullptr;
    QCheckBox* sameKeysCheck = nullptr;
    QCheckBox* upperCaseCheck = nullptr;
    QLabel* countsLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

protected:
    // Enter in the file name box opens the file instead of pressing OK;
    // leaving the box opens a file typed there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFileRow();
    QWidget* buildContents();
    QWidget* buildReading();
    QWidget* buildColumns();
    QWidget* buildChoices();
    void formatChanged();
    void showFormat(const CsvFormat& format);
    CsvColumnChoices columnChoices() const;
    void fillColumnChoices();
    void showPreview();
    void showStoredCells();
    void showKeyColumnNote();
    void openTypedFile();
    void updateCounts();
    CsvFormat chosenFormat() const;

    const KeyList& list_;
    std::string path_;
    CsvFormat format_;
    CsvPreview preview_;
    CsvOutcome planned_;
    std::optional<CsvImportOptions> plannedFor_;   // the choices planned_ was read for
    bool filling_ = false;   // the controls are being set from the file, not by the user
};
