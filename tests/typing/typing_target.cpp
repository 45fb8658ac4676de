// The program a key is typed into: a row of boxes of five characters that
// move on at Tab (or by themselves when full) and one free-form box, steered
// by lines on standard input:
//   reset <boxes> tab|auto|free   new empty boxes; focus on the first box, or
//                                 on the free-form box for "free"
//   dump                          one line: the boxes' texts, then the free
//                                 box's, each followed by "|"
//   quit
// It prints "window <id>" once shown, and "ok" after each reset.

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QWidget>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

class Target final : public QWidget {
public:
    Target()
    {
        setWindowTitle(QStringLiteral("Tippziel"));
        row_ = new QHBoxLayout(this);
        free_ = new QLineEdit(this);
        free_->setMinimumWidth(300);
        row_->addWidget(free_);
        Reset(5, QStringLiteral("tab"));
    }

    void Reset(int count, const QString& mode)
    {
        for (QLineEdit* box : boxes_)
            delete box;
        boxes_.clear();
        free_->clear();
        for (int i = 0; i < count; ++i) {
            auto* box = new QLineEdit(this);
            box->setMaxLength(5);
            box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("MMMMMM")) + 12);
            row_->insertWidget(i, box);
            if (mode == QLatin1String("auto"))
                connect(box, &QLineEdit::textEdited, this, [this, i] { MoveOnWhenFull(i); });
            boxes_.push_back(box);
        }
        for (int i = 1; i < count; ++i)
            setTabOrder(boxes_[i - 1], boxes_[i]);
        setTabOrder(boxes_.back(), free_);
        (mode == QLatin1String("free") ? free_ : boxes_.front())->setFocus();
    }

    QString Dump() const
    {
        QString line;
        for (QLineEdit* box : boxes_)
            line += box->text() + QLatin1Char('|');
        return line + free_->text() + QLatin1Char('|');
    }

private:
    void MoveOnWhenFull(int i)
    {
        if (boxes_[i]->text().size() >= 5)
            (i + 1 < int(boxes_.size()) ? boxes_[i + 1] : free_)->setFocus();
    }

    QHBoxLayout* row_;
    QLineEdit* free_;
    std::vector<QLineEdit*> boxes_;
};

void Say(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Target target;
    target.show();
    Say(QStringLiteral("window %1").arg(target.winId()));

    std::string pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[512];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const QStringList words = QString::fromUtf8(pending.substr(0, end)).split(QLatin1Char(' '));
            pending.erase(0, end + 1);
            if (words.value(0) == QLatin1String("reset")) {
                target.Reset(words.value(1).toInt(), words.value(2));
                Say(QStringLiteral("ok"));
            } else if (words.value(0) == QLatin1String("dump")) {
                Say(target.Dump());
            } else if (words.value(0) == QLatin1String("quit")) {
                app.quit();
            }
        }
    });
    return app.exec();
}
