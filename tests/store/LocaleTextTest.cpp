// Counts and conflict copies' times as the chosen language writes them, with
// German exactly as the program always wrote them.

#include <gtest/gtest.h>

#include <QLocale>

#include "appkit/LocaleText.h"
#include "store/sync/ConflictCopies.h"

namespace {

class LocaleText : public ::testing::Test {
protected:
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

ConflictCopy CopyMade(SyncEngine engine, const char* when)
{
    ConflictCopy copy;
    copy.Path = "/d/keylist.sync-conflict-20261217-144030-ABCDEFG.txt";
    copy.Engine = engine;
    copy.When = when;
    return copy;
}

TEST_F(LocaleText, CountsAndTimesFollowTheChosenLanguage)
{
    const struct {
        const char* name;
        QLocale locale;
        const char* count;
        const char* syncthingTime; // the afternoon shows where a locale writes 12-hour times
        const char* dropboxDate;
    } cases[] = {
        {"German, as ever", QLocale(QLocale::German, QLocale::Germany), "12345", "07.03.2026 14:40:30", "07.03.2026"},
        {"Austrian German", QLocale(QLocale::German, QLocale::Austria), "12345", "07.03.2026 14:40:30", "07.03.2026"},
        {"no language chosen (C): the source language's text", QLocale::c(), "12345", "07.03.2026 14:40:30",
         "07.03.2026"},
        {"US English", QLocale(QLocale::English, QLocale::UnitedStates), "12,345", "3/7/2026 2:40:30 PM", "3/7/2026"},
        {"British English", QLocale(QLocale::English, QLocale::UnitedKingdom), "12,345", "07/03/2026 14:40:30",
         "07/03/2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLocale::setDefault(c.locale);
        EXPECT_EQ(CountText(12345).toStdString(), c.count);
        EXPECT_EQ(CountText(7).toStdString(), "7");
        EXPECT_EQ(ConflictTimeShown(CopyMade(SyncEngine::Syncthing, "20260307-144030")).toStdString(), c.syncthingTime);
        EXPECT_EQ(ConflictTimeShown(CopyMade(SyncEngine::Dropbox, "2026-03-07")).toStdString(), c.dropboxDate);
    }
}

// The German text is the one the store has always given, for every engine's spelling of the time.
TEST_F(LocaleText, GermanTimeIsTheStoresOwnText)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const ConflictCopy& copy : {CopyMade(SyncEngine::Syncthing, "20261217-090501"),
                                     CopyMade(SyncEngine::Nextcloud, "2026-12-17 235959"),
                                     CopyMade(SyncEngine::Dropbox, "2026-12-17")}) {
        SCOPED_TRACE(copy.When);
        EXPECT_EQ(ConflictTimeShown(copy).toStdString(), ConflictTimeText(copy));
    }
}

} // namespace
