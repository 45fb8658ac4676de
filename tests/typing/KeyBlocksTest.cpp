// The blocks a key is typed in, and the outcomes decided before any window is
// touched.

#include <gtest/gtest.h>

#include "autotype/KeyBlocks.h"
#include "autotype/Typer.h"

namespace {

TEST(KeyBlocks, SplitAsTheOutputWindowDoesWithoutItsLimit)
{
    struct Case {
        const char* key;
        QStringList blocks;
    };
    const Case cases[] = {
        {"ABCDE-12345-FGHIJ", {"ABCDE", "12345", "FGHIJ"}},
        {"A-B-C-D-E-F-G", {"A", "B", "C", "D", "E", "F", "G"}},
        {"  AB CD \t- EF ", {"AB CD", "EF"}},
        {"ABCDE-", {"ABCDE"}},
        {"-ABC", {"", "ABC"}},
        {"A--B", {"A", "", "B"}},
        {"", {}},
        {"EINBLOCK", {"EINBLOCK"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitKeyBlocks(QString::fromUtf8(c.key)), c.blocks) << c.key;
}

TEST(KeyBlocks, TheLastOfALimitedNumberHoldsTheRestOfTheKey)
{
    struct Case {
        const char* key;
        QStringList blocks;
    };
    const Case cases[] = {
        {"A-B-C-D-E-F-G", {"A", "B", "C", "D", "E-F-G"}},
        {"AAAAA-BBBBB-CCCCC-DDDDD-EEEEE-FFFFF", {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE-FFFFF"}},
        // As it stands between the fourth dash and the end, trimmed at both ends only.
        {"A-B-C-D- E - F \t", {"A", "B", "C", "D", "E - F"}},
        {"A-B-C-D--F", {"A", "B", "C", "D", "-F"}},
        {"A-B-C-D-E-F-", {"A", "B", "C", "D", "E-F-"}},
        // Five blocks or fewer split as without a limit.
        {"A-B-C-D-E", {"A", "B", "C", "D", "E"}},
        {"A-B-C-D-E-", {"A", "B", "C", "D", "E"}},
        {"A-B-C-D- E ", {"A", "B", "C", "D", "E"}},
        {"A--B", {"A", "", "B"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitKeyBlocks(QString::fromUtf8(c.key), 5), c.blocks) << c.key;
    EXPECT_EQ(SplitKeyBlocks(QStringLiteral("A-B"), 1), QStringList{"A-B"});
    EXPECT_EQ(SplitKeyBlocks(QStringLiteral("A-B"), 0), QStringList{});
}

TEST(KeyBlocks, OnlyTheFirst255CharactersAfterADashTakePart)
{
    const QString tail = QString(300, QLatin1Char('x'));
    const QStringList blocks = SplitKeyBlocks(QStringLiteral("AB-") + tail);
    ASSERT_EQ(blocks.size(), 2);
    EXPECT_EQ(blocks[1].size(), 255);
}

TEST(TypeKeyOutcome, WithoutAnXServer)
{
    // No X server to reach (as in CI); a window test sees the same.
    qunsetenv("DISPLAY");
    TypeRequest request;
    EXPECT_EQ(TypeKey(request).Outcome, TypeOutcome::EmptyKey);

    request.Blocks = {QStringLiteral("ABCDE"), QStringLiteral("12345")};
    request.Target = 0x1234;
    const TypeResult none = TypeKey(request);
    EXPECT_EQ(none.Outcome, TypingBuiltIn() ? TypeOutcome::Unavailable : TypeOutcome::NotBuiltIn);
    EXPECT_EQ(none.BlocksTyped, 0);
    EXPECT_FALSE(none.OffersOutputWindow());

    if (!TypingBuiltIn())
        return;
    request.WaylandSession = true;
    const TypeResult wayland = TypeKey(request);
    EXPECT_EQ(wayland.Outcome, TypeOutcome::WaylandOnly);
    EXPECT_TRUE(wayland.OffersOutputWindow());
    EXPECT_NE(wayland.Message().indexOf(QStringLiteral("nur Fenster von X11-Programmen")), -1);
}

} // namespace
