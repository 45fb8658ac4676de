#pragma once
// The entry dialog: a record is typed in (add mode, stays open) or changed
// (edit mode, one save replaces it and closes).

#include <QDialog>
#include <optional>

#include "store/keyfile/KeyRecord.h"
#include "store/keyfile/StaleMerge.h"
#include "store/keyfile/StaleRecords.h"

class KeyList;
class QComboBox;
class QLineEdit;
class QCheckBox;
class QLabel;
class QPushButton;

class EntryDialog final : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog in add mode over `list`: captions from the header row
    // of its table, suggestions from `suggestionFolder`, groups from its list
    // file, first group selected. Saving appends to `list`.
    EntryDialog(QWidget* owner, KeyList& list, const QString& suggestionFolder);

    // Switches to edit mode for the record `id` (none: the selected row held no
    // record, and saving reports the missing id): title, button caption, fields
    // and group from `record`. One save then replaces it and closes the dialog.
    void EditRecord(std::optional<int32_t> id, const KeyRecord& record);
    // Whether saving replaces (true) or appends (false).
    bool editMode() const { return editMode_; }
    // The id EditRecord was given.
    std::optional<int32_t> editedId() const { return editId_; }
    // The record as the fields hold it now.
    KeyRecord entered() const;

    // Selects group number `group` (1-based) in `groupBox`; 0 or a number beyond
    // the list selects nothing.
    void selectGroup(int group);
    // The group number of the selected entry of `groupBox`, 0 when none is selected.
    int groupNumber() const;

    // Save (`saveButton`, Enter). Enter in the key field presses the button without
    // leaving the field, so the key is normalised here first: the record always
    // holds the key that `lastKeyLabel` shows afterwards.
    void saveRecord();
    // Key normalisation when `keyEdit` is left.
    void normaliseKey();
    // Manufacturer recognition when `manufacturerBox` is left.
    void recogniseManufacturer();
    // Start-program dialog with the key.
    void showStartDialog();

    QLabel* manufacturerLabel = nullptr;
    QLabel* programLabel = nullptr;
    QLabel* keyLabel = nullptr;
    QLabel* remarkLabel = nullptr;
    QLabel* groupLabel = nullptr;
    QComboBox* manufacturerBox = nullptr;
    QComboBox* programBox = nullptr;
    QLineEdit* keyEdit = nullptr;
    QLineEdit* remarkEdit = nullptr;
    QComboBox* groupBox = nullptr;
    QCheckBox* upperCaseCheck = nullptr;
    QCheckBox* keepFieldsCheck = nullptr;
    QCheckBox* msLicenceCheck = nullptr;
    QLabel* lastKeyLabel = nullptr;
    // In edit mode, after "Neu laden": the stored values of the fields that
    // the user and another writer both changed; hidden when there are none.
    QLabel* storedValuesLabel = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* startButton = nullptr;

    // Said below the stale question where the edited record is gone.
    static constexpr const char* kAddedAgainNote =
        QT_TR_NOOP("Er wurde dort gelöscht. „Trotzdem speichern“ fügt ihn als neuen Eintrag hinzu.");

    // Begins the note on a field both sides changed, before its stored value.
    static constexpr const char* kStoredPrefix = QT_TR_NOOP("gespeichert: ");

signals:
    // The user chose "Neu laden" after another writer changed the edited record:
    // the owner shows the list as it is now; the dialog then takes in the
    // stored record, keeping the fields the user changed.
    void reloadRequested();

protected:
    // Runs recogniseManufacturer and normaliseKey when the focus leaves those fields for another
    // control of the dialog; notes the text before each key press in manufacturerBox and programBox.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Replaces record `id`; written anyway over a record that is gone, adds it anew.
    void replaceOrAddAgain(int32_t id, const KeyRecord& record, WriteOver over);
    // Replaces record `id` unless another writer changed it since the dialog
    // took it; then asks, naming the differing fields. False: nothing written.
    bool replaceChecked(int32_t id, const KeyRecord& record);
    // After "Neu laden": the stored record of `id` becomes the base, the
    // fields the user changed against the old base stay, clashes are marked.
    void takeInStored(int32_t id);
    // Shows `record` in the fields.
    void fillFields(const KeyRecord& record);
    // Marks `clashes` with their values in `stored`, and unmarks the others.
    void markClashes(const std::vector<RecordField>& clashes, const KeyRecord& stored);
    // "<caption>: hier <here> – dort <there>" for each field that differs, one a line.
    QString fieldLines(const KeyRecord& here, const KeyRecord& there) const;
    // The control that shows `field`.
    QWidget* fieldControl(RecordField field) const;
    // `field` of `record` as the user reads it: a group by its name.
    QString shownValue(RecordField field, const KeyRecord& record) const;
    void buildFields(const QString& suggestionFolder);
    void buildOptionsAndButtons();
    void connectCompletion();
    // Writes the entered record to the list; false after showing the error.
    bool save(const KeyRecord& record);
    // Prepares the fields for the next record after a save in add mode.
    void clearForNext();

    KeyList& list_;
    bool editMode_ = false;
    std::optional<int32_t> editId_;
    // In edit mode the record the user started from, as the fields showed it:
    // the one opened, or the stored one taken in by "Neu laden".
    KeyRecord base_;
    // Length of the text of manufacturerBox or programBox outside its selection before the last
    // key press; -1 when no key press is pending. Completion needs it.
    qsizetype& lengthBeforeKey(QComboBox* box);
    qsizetype manufacturerLengthBeforeKey_ = -1;
    qsizetype programLengthBeforeKey_ = -1;
};
