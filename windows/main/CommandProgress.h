#pragma once
// The progress of a long command of the main window: once the command has run
// for half a second, a small window over the owner names its step, and the
// owner is repainted between steps. Keys and clicks wait until the command
// ends, so no other command can start in its middle.

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

class CommandProgress final {
public:
    // Progress of `steps` steps over `owner`, under the window title `title`;
    // the time counts from here.
    CommandProgress(QWidget* owner, const QString& title, int steps);
    ~CommandProgress();
    CommandProgress(const CommandProgress&) = delete;
    CommandProgress& operator=(const CommandProgress&) = delete;

    // Begins the next step, named `text`: shows the window when the command
    // has run long enough, and lets the owner repaint what waits for it.
    void step(const QString& text);

    // How long a command runs before its progress shows; tests set 0.
    static void SetDelayForTests(int ms);
    static constexpr int kDelayMs = 500;

private:
    std::unique_ptr<QProgressDialog> window_;
    QElapsedTimer running_;
    int done_ = 0;
};
