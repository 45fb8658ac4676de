#include "autotype/KeyBlocks.h"

namespace {

constexpr qsizetype kRestLimit = 255;

QString TrimControls(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// True when rest, split by the rule, gives more than one block.
bool HoldsSeveralBlocks(const QString& rest)
{
    const qsizetype dash = rest.indexOf(QLatin1Char('-'));
    return dash >= 0 && dash + 1 < rest.size();
}

} // namespace

QStringList SplitKeyBlocks(const QString& key, qsizetype maxBlocks)
{
    QStringList blocks;
    QString rest = key;
    while (!rest.isEmpty() && (maxBlocks < 0 || blocks.size() < maxBlocks)) {
        // A key pasted from the last box must still work whole.
        if (blocks.size() + 1 == maxBlocks && HoldsSeveralBlocks(rest)) {
            blocks << TrimControls(rest);
            break;
        }
        const qsizetype dash = rest.indexOf(QLatin1Char('-'));
        QString piece;
        if (dash < 0) {
            piece = rest;
            rest.clear();
        } else {
            piece = rest.left(dash);
            rest = rest.mid(dash + 1, kRestLimit);
        }
        blocks << TrimControls(piece);
    }
    return blocks;
}
