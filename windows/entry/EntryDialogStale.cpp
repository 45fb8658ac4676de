// The entry dialog's side of another writer's change to the record it edits:
// the question names the differing fields, "Neu laden" takes in the stored
// record and keeps what the user changed, and marks what both sides changed.

#include "windows/entry/EntryDialog.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <algorithm>

#include "windows/common/StaleQuestion.h"
#include "store/KeyList.h"
#include "windowkit/Cp1252.h"

namespace {

// A field whose stored value differs from the user's, after both changed it.
const QString kClashColour = QStringLiteral("#c00000");

QString ClashStyle(const QWidget* control)
{
    return QStringLiteral("%1 { border: 2px solid %2; }").arg(QString::fromLatin1(control->metaObject()->className()),
                                                               kClashColour);
}

} // namespace

void EntryDialog::replaceOrAddAgain(int32_t id, const KeyRecord& record, WriteOver over)
{
    try {
        list_.Replace(id, record, over);
    } catch (const RecordChangedElsewhere& stale) {
        // Another writer removed the record and the user saves anyway: what
        // was typed comes back as a new record rather than being dropped.
        if (over != WriteOver::Anyway || stale.Gone.empty())
            throw;
        list_.Append(record);
    }
}

bool EntryDialog::replaceChecked(int32_t id, const KeyRecord& record)
{
    try {
        replaceOrAddAgain(id, record, WriteOver::IfUnchanged);
        return true;
    } catch (const RecordChangedElsewhere& stale) {
        const std::optional<KeyRecord> stored = stale.Gone.empty() ? list_.Record(id) : std::nullopt;
        const QString details = stored ? fieldLines(record, *stored) : QString();
        switch (AskAboutStale(this, stale, tr(kAddedAgainNote), details)) {
        case StaleChoice::WriteAnyway:
            break;
        case StaleChoice::Reload:
            takeInStored(id);
            return false;
        case StaleChoice::Cancel:
            return false;
        }
    }
    replaceOrAddAgain(id, record, WriteOver::Anyway);
    return true;
}

void EntryDialog::takeInStored(int32_t id)
{
    emit reloadRequested();
    // Read after the owner's reload, and noted as what the next save is checked against.
    const std::optional<KeyRecord> stored = list_.RecordToEdit(id);
    if (!stored)
        return;   // gone: what was typed stays, and a save asks again
    const KeyRecord typed = entered();
    fillFields(*stored);
    const KeyRecord storedShown = entered();
    const StaleMerge merge = MergeStale(base_, typed, storedShown);
    fillFields(merge.Record);
    base_ = storedShown;
    markClashes(merge.Clashes, storedShown);
}

void EntryDialog::markClashes(const std::vector<RecordField>& clashes, const KeyRecord& stored)
{
    QStringList notes;
    for (RecordField field : kRecordFields) {
        QWidget* control = fieldControl(field);
        const bool clash = std::find(clashes.begin(), clashes.end(), field) != clashes.end();
        const QString note = tr(kStoredPrefix) + shownValue(field, stored);
        control->setStyleSheet(clash ? ClashStyle(control) : QString());
        control->setToolTip(clash ? note : QString());
        if (clash)
            notes << control->accessibleName() + QLatin1Char(' ') + note;
    }
    const QString text = notes.join(QStringLiteral("; "));
    storedValuesLabel->setStyleSheet(QStringLiteral("color: %1;").arg(kClashColour));
    storedValuesLabel->setText(
        QFontMetrics(storedValuesLabel->font()).elidedText(text, Qt::ElideRight, storedValuesLabel->width()));
    storedValuesLabel->setToolTip(text);
    storedValuesLabel->setVisible(!notes.isEmpty());
}

QString EntryDialog::fieldLines(const KeyRecord& here, const KeyRecord& there) const
{
    QStringList lines;
    for (RecordField field : DifferingFields(here, there))
        lines << tr("%1: hier %2 – dort %3")
                     .arg(fieldControl(field)->accessibleName(), shownValue(field, here), shownValue(field, there));
    return lines.join(QLatin1Char('\n'));
}

QWidget* EntryDialog::fieldControl(RecordField field) const
{
    switch (field) {
    case RecordField::Manufacturer:
        return manufacturerBox;
    case RecordField::Program:
        return programBox;
    case RecordField::Key:
        return keyEdit;
    case RecordField::Remark:
        return remarkEdit;
    case RecordField::Group:
        break;
    }
    return groupBox;
}

QString EntryDialog::shownValue(RecordField field, const KeyRecord& record) const
{
    const auto orEmpty = [](const std::string& text) {
        return text.empty() ? tr("(leer)") : FromCp1252(text);
    };
    switch (field) {
    case RecordField::Manufacturer:
        return orEmpty(record.Manufacturer);
    case RecordField::Program:
        return orEmpty(record.Program);
    case RecordField::Key:
        return orEmpty(record.Key);
    case RecordField::Remark:
        return orEmpty(record.Remark);
    case RecordField::Group:
        break;
    }
    if (record.Group >= 1 && record.Group <= groupBox->count())
        return groupBox->itemText(record.Group - 1);
    return record.Group == 0 ? tr("(keine)") : QString::number(record.Group);
}
