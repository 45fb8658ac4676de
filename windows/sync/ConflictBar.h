#pragma once
// The bar above the table that tells of a sync engine's conflict copy beside
// the open list, without stopping the user: "Zusammenführen…" or "Später".
// After a merge it says what the merge did and offers to take it back.

#include <QFrame>
#include <set>
#include <string>
#include <vector>

#include "store/sync/ConflictCopies.h"

class QLabel;
class QPushButton;

class ConflictBar final : public QFrame {
    Q_OBJECT
public:
    explicit ConflictBar(QWidget* parent = nullptr);

    // Shows the bar for `copies` (oldest first), unless every one of them was
    // put off with "Später"; hides it when there are none.
    void showCopies(const std::vector<ConflictCopy>& copies);
    // Shows what a merge did (`report`), with "Rückgängig" where a merge
    // changed the list (not where every copy was left alone).
    void showMerged(const QString& report, bool undoable = true);
    // Keeps the bar from telling of the copy at `path` again, as "Später"
    // does: a copy a merge left on disk, with lines that are no records or
    // with nothing to merge at all.
    void putOffCopy(const std::string& path);

    // The text the bar shows.
    QString text() const;
    // The buttons, for tests.
    QPushButton* mergeButton() const { return merge_; }
    QPushButton* laterButton() const { return later_; }
    QPushButton* undoButton() const { return undo_; }

    // What the bar says of `copies`: which engine left which file and when.
    static QString TextFor(const std::vector<ConflictCopy>& copies);

signals:
    // "Zusammenführen…" was pressed.
    void mergeRequested();
    // "Rückgängig" was pressed after a merge.
    void undoRequested();

private:
    void putOff();

    QLabel* text_ = nullptr;
    QPushButton* merge_ = nullptr;
    QPushButton* later_ = nullptr;
    QPushButton* undo_ = nullptr;
    std::vector<std::string> shown_;     // the copies the bar tells of now
    std::set<std::string> putOff_;       // copies the user said "Später" to
};
