#pragma once
// Every window of one program (keyhoards in EveryWindow.cpp, rowstamp in
// RowstampWindow.cpp: the two programs cannot be linked together), each built
// over a small list whose data reads the same in any language, so what a test
// finds in it is the program's.

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class MainWindow;

class EveryWindow final {
public:
    // The names Build knows, one per window and dialog.
    static QStringList Names();

    // Writes the list's files into folder, which must exist.
    explicit EveryWindow(QString folder);
    ~EveryWindow();

    // The window `name`, shown; nullptr when it could not be built.
    QWidget* Build(const QString& name);

private:
    QWidget* buildDialog(const QString& name);
    void writeConflictCopies();

    QString folder_;
    std::unique_ptr<QWidget> owner_;   // keyhoards' main window
    MainWindow* main_ = nullptr;
    std::unique_ptr<QWidget> window_;
};
