#pragma once
// "Zusammenführen": what merging a conflict copy into the open list would do,
// by kind, with the user's choice per differing record. The defaults lose
// nothing: records only in the copy are taken, records of one id with other
// content are kept in both versions, records only in the list stay.

#include <QDialog>
#include <vector>

#include "store/ConflictMerge.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

class MergeDialog final : public QDialog {
    Q_OBJECT
public:
    // Shows `plan` for merging `copy`.
    MergeDialog(QWidget* owner, const ConflictCopy& copy, const MergePlan& plan);

    // The answers as the controls hold them now.
    MergeChoices choices() const;

    // "Übernehmen" for the records only in the copy.
    QCheckBox* takeOnlyInCopyCheck = nullptr;
    // One row per record of one id and other content: id, list, copy, choice.
    QTableWidget* differingTable = nullptr;
    // One row per list file entry that differs: entry, list, copy, choice.
    QTableWidget* settingsTable = nullptr;

    // The captions of the choice per differing record, in Take's order of List, Copy, Both.
    static const QStringList& TakeCaptions();

private:
    void addOnlyInCopy(class QVBoxLayout* layout);
    void addDiffering(class QVBoxLayout* layout);
    void addSettings(class QVBoxLayout* layout);

    MergePlan plan_;
};
