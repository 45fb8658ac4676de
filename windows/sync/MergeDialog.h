#pragma once
// "Zusammenführen": what merging a conflict copy into the open list would do,
// by kind, with the user's choice per differing record. The defaults lose
// nothing: records only in the copy are taken, records of one id with other
// content are kept in both versions, records only in the list stay. A record
// of one id shows its two versions one above the other, the fields that differ
// marked, with the choice beside its number, where the eye starts the row.

#include <QDialog>
#include <vector>

#include "store/sync/ConflictMerge.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTableWidget;
class QVBoxLayout;

class MergeDialog final : public QDialog {
    Q_OBJECT
public:
    // Shows `plan` for merging `copy`.
    MergeDialog(QWidget* owner, const ConflictCopy& copy, const MergePlan& plan);

    // The answers as the controls hold them now.
    MergeChoices choices() const;

    // "Übernehmen" for the records only in the copy.
    QCheckBox* takeOnlyInCopyCheck = nullptr;
    // Two rows per record of one id and other content, the list's above the
    // copy's: number and choice (each spanning both rows), version, group and fields.
    QTableWidget* differingTable = nullptr;
    // One row per list file entry that differs: entry, choice, list, copy.
    QTableWidget* settingsTable = nullptr;
    // "n Zeilen der Kopie sind keine Einträge …", where the copy has such lines.
    QLabel* notRecordsLabel = nullptr;

    // The choice for the differing record in `row` of `differingTable` (either of its two rows).
    QComboBox* differingChoice(int row) const;

    // The captions of the choice per differing record, in Take's order of List, Copy, Both.
    static QStringList TakeCaptions();
    // The columns of `differingTable` by their logical index (the ones that differ are shown first): the
    // fields after the group are the manufacturer, the program, the key and the remark.
    enum DifferingColumn { NumberColumn, ChoiceColumn, VersionColumn, GroupColumn, FirstFieldColumn };
    // The columns of `settingsTable`.
    enum SettingsColumn { EntryColumn, SettingChoiceColumn, InListColumn, InCopyColumn };

private:
    void addNotRecords(QVBoxLayout* layout);
    void addOnlyInCopy(QVBoxLayout* layout);
    void addDiffering(QVBoxLayout* layout);
    void fillDiffering(int index);
    void addSettings(QVBoxLayout* layout);
    // Large enough to show every column of the tables where the screen allows.
    QSize openingSize() const;

    MergePlan plan_;
    std::vector<QComboBox*> differingChoices_;
};
