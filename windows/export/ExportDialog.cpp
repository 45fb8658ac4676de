/*
 * Writes the records of a list, either a whole tab or the selected rows, to a file in one of three
 * text formats. The constructor receives both sets as ids, and the radio buttons decide at OK time
 * which set and which format apply. Choosing a file only fills the name field, so typed and chosen
 * paths take the same route through writeExport, which fetches the records, turns them into text
 * and writes it.
 */
#include "windows/export/ExportDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <string>

#include "windowkit/Controls.h"
#include "appkit/LocaleText.h"
#include "windowkit/Cp1252.h"
#include "windowkit/FileChooser.h"
#include "windowkit/Messages.h"
#include "windowkit/WindowPlace.h"
#include "store/exchange/Export.h"
#include "store/files/FileIO.h"
#include "store/KeyList.h"

ExportDialog::ExportDialog(QWidget* owner, const KeyList& list, std::vector<int32_t> tabIds,
                           std::vector<int32_t> selectedIds)
    : QDialog(owner), list_(list), tabIds_(std::move(tabIds)), selectedIds_(std::move(selectedIds))
{
    setWindowTitle(tr("Exportieren"));
    // Needs both id lists in place already, since their sizes go into the captions and decide the
    // preset choice.
    buildControls();
    create();
    PlaceWindow(this, {QSize(), false, Placement::CentredOverOwner()});
}

void ExportDialog::buildControls()
{
    auto* which = new QGroupBox(tr("Einträge"), this);
    // Radio buttons exclude each other among siblings, so the separate parents `which` and
    // `format` keep the choice of entries independent of the choice of format.
    wholeTab = new QRadioButton(tr("alle der Registerkarte (%1)").arg(CountText(qint64(tabIds_.size()))), which);
    // With 0 selected ids this button is disabled, with 1 it is enabled while the whole tab stays
    // preset, and with 2 or more it is preset itself.
    selected = new QRadioButton(tr("die ausgewählten (%1)").arg(CountText(qint64(selectedIds_.size()))), which);
    auto* whichLayout = new QVBoxLayout(which);
    whichLayout->addWidget(wholeTab);
    whichLayout->addWidget(selected);
    // A single selected row is a choice too: one key to hand on is a common case.
    selected->setEnabled(!selectedIds_.empty());
    (selectedIds_.size() > 1 ? selected : wholeTab)->setChecked(true);

    auto* format = new QGroupBox(tr("Format"), this);
    csvFormat = new QRadioButton(tr("CSV (UTF-8, für Tabellenprogramme)"), format);
    germanCsv = new QRadioButton(tr("CSV mit Semikolon (für deutsche Tabellenprogramme)"), format);
    importFormat = new QRadioButton(tr("Importformat (Schlüssel, Tabulator, Bemerkung)"), format);
    auto* formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(csvFormat);
    formatLayout->addWidget(germanCsv);
    formatLayout->addWidget(importFormat);
    csvFormat->setChecked(true);

    fileName = new QLineEdit(this);
    fileName->setObjectName(QStringLiteral("fileName"));
    chooseFile = BrowseButton(this, QRect(0, 0, 23, 23));
    auto* fileRow = new QHBoxLayout;
    auto* fileLabel = new QLabel(tr("&Datei:"), this);
    fileLabel->setBuddy(fileName);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(fileName, 1);
    fileRow->addWidget(chooseFile);

    auto* warning = new QLabel(tr(kPlainTextWarning), this);
    warning->setObjectName(QStringLiteral("warning"));
    warning->setWordWrap(true);

    const OkCancelRow buttons = OkCancelButtonBox(this);
    okButton = buttons.ok;
    cancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(which);
    layout->addWidget(format);
    layout->addLayout(fileRow);
    layout->addWidget(warning);
    layout->addWidget(buttons.box);
    // Only the width is meant; the layout raises the height to what its contents need.
    resize(420, 0);

    connect(chooseFile, &QToolButton::clicked, this, &ExportDialog::pickFile);
    connect(okButton, &QPushButton::clicked, this, &ExportDialog::writeExport);
}

void ExportDialog::pickFile()
{
    ChooserOptions options;
    options.save = true;
    options.objectName = QStringLiteral("Export");
    options.title = tr("Exportieren nach");
    // Both CSV variants share one filter and suffix, so asking about the import format is enough.
    const bool asCsv = !importFormat->isChecked();
    options.types = asCsv ? QStringList{tr("CSV-Dateien (*.csv)"), tr("alle Dateien (*)")}
                          : QStringList{tr("Text-Dateien (*.txt)"), tr("alle Dateien (*)")};
    options.defaultSuffix = asCsv ? QStringLiteral("csv") : QStringLiteral("txt");
    // An empty result leaves the name entered before untouched.
    const QString chosen = ChooseFile(this, options);
    if (!chosen.isEmpty())
        fileName->setText(chosen);
}

void ExportDialog::writeExport()
{
    // A name of blanks alone counts as empty after trimming.
    const QString path = fileName->text().trimmed();
    if (path.isEmpty()) {
        ShowErrorBox(this, tr("Bitte eine Datei angeben"));
        return;
    }
    // Asked here so that a typed path is covered too; answering no returns to the open dialog with
    // nothing written.
    if (khio::FileExists(ToPath(path))
        && !ConfirmYesNoDefaultNo(this, tr("%1 existiert. Überschreiben?").arg(path)))
        return;
    const bool done = RunCommand(this, [&] {
        const auto records = list_.Records(selected->isChecked() ? selectedIds_ : tabIds_);
        // The text is complete before WriteExportFile is called, so an exception while fetching or
        // formatting leaves an existing file as it was.
        std::string text;
        if (importFormat->isChecked())
            text = ImportFormatExport(records);
        else
            text = CsvExport(records, list_.GroupNames(), germanCsv->isChecked() ? CsvForm::Semicolon : CsvForm::Comma);
        WriteExportFile(ToPath(path), text);
    });
    // Without success the dialog stays open and keeps its inputs for another try.
    if (done)
        accept();
}
