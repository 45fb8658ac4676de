#pragma once
// The export dialog: writes records of the open list to a file another program
// can read, as CSV or in the import format.

#include <QDialog>
#include <cstdint>
#include <vector>

class KeyList;
class QLineEdit;
class QRadioButton;
class QPushButton;
class QToolButton;

class ExportDialog final : public QDialog {
    Q_OBJECT
public:
    // Offers the records of the current tab (`tabIds`) or the selected ones
    // (`selectedIds`; the choice is off when none is selected) of `list`.
    ExportDialog(QWidget* owner, const KeyList& list, std::vector<int32_t> tabIds, std::vector<int32_t> selectedIds);

    // Picks the export file with the file chooser.
    void pickFile();
    // Writes the file and closes; an error keeps the dialog open.
    void writeExport();

    // What the dialog says about the written file.
    static constexpr const char* kPlainTextWarning =
        QT_TR_NOOP("Achtung: Die Datei enthält die Schlüssel im Klartext. Jeder, der sie lesen kann, kann sie verwenden.");

    QRadioButton* wholeTab = nullptr;
    QRadioButton* selected = nullptr;
    QRadioButton* csvFormat = nullptr;
    QRadioButton* germanCsv = nullptr;
    QRadioButton* importFormat = nullptr;
    QLineEdit* fileName = nullptr;
    QToolButton* chooseFile = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancel = nullptr;

private:
    void buildControls();

    const KeyList& list_;
    std::vector<int32_t> tabIds_;
    std::vector<int32_t> selectedIds_;
};
