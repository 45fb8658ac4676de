// Two machines that change one list while apart, as Syncthing really handles
// it: the link is paused, both sides change the list, the link resumes, and
// Syncthing leaves a conflict copy on both. Merging it through the store on one
// machine must give both machines every record under unique ids, with the copy
// gone. Each case has a fresh pair: Syncthing reconnects slowly after a second pause.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "SyncthingPair.h"
#include "store/sync/ConflictMerge.h"
#include "store/KeyList.h"

namespace {

const std::string kHeader = "id;Gruppe;Firma;Software;Code;Notiz\r\n";
const std::string kListFile = "[Gruppen]\r\n1=B\xFCro\r\n[Optionen]\r\nTitel=Geteilt\r\n";

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return in ? s.str() : std::string("<missing>");
}

void Write(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool HasConflictCopy(const QString& folder)
{
    return !QDir(folder).entryList({QStringLiteral("*sync-conflict*")}, QDir::Files).isEmpty();
}

// The record lines' ids and what follows them, each id once: a second line of
// an id fails the test.
std::multiset<std::string> RecordsWithUniqueIds(const std::string& keyFile)
{
    std::multiset<std::string> rests;
    std::set<std::string> ids;
    std::istringstream in(Read(keyFile));
    std::string line;
    std::getline(in, line);   // the header
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t sep = line.find(';');
        if (sep == std::string::npos)
            continue;
        EXPECT_TRUE(ids.insert(line.substr(0, sep)).second) << "id used twice: " << line;
        rests.insert(line.substr(sep + 1));
    }
    return rests;
}

class SyncthingConflict : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (SyncthingProgram().isEmpty())
            GTEST_SKIP() << "syncthing is not installed";
    }

    // Starts a fresh pair sharing a list with `keys`, waits until both have it,
    // pauses the link, lets each side change its list, resumes and waits until
    // Syncthing has left its conflict copy on both.
    void MakeConflict(const std::string& keys, const std::function<void(KeyList&)>& changeA,
                      const std::function<void(KeyList&)>& changeB)
    {
        std::string why;
        ASSERT_TRUE(pair.Start(why)) << why;
        SyncthingInstance& a = *pair.a;
        SyncthingInstance& b = *pair.b;
        Write(a.File("list.ini"), kListFile);
        Write(a.File("keylist.txt"), keys);
        pair.Scan();
        ASSERT_TRUE(WaitFor([&] { return Read(b.File("keylist.txt")) == keys && Read(b.File("list.ini")) == kListFile; }, 30))
            << "the list did not reach the second machine";
        // Both know that the other has it, so that each change below is one on top of it.
        ASSERT_TRUE(WaitFor([&] {
            const auto done = [](const SyncthingInstance& s, const QString& other) {
                const QByteArray body = s.Call("GET", "/rest/db/completion?folder=keys&device=" + other);
                return QJsonDocument::fromJson(body).object().value(QStringLiteral("completion")).toDouble() >= 100;
            };
            return done(a, b.DeviceId()) && done(b, a.DeviceId());
        }, 30));
        ASSERT_TRUE(pair.Pause()) << "the link did not go down";

        KeyList listA;
        listA.Open(a.File("list.ini"));
        listA.Load(0);
        changeA(listA);
        // The later change wins the file; the earlier becomes the conflict copy.
        QThread::msleep(1100);
        KeyList listB;
        listB.Open(b.File("list.ini"));
        listB.Load(0);
        changeB(listB);
        pair.Scan();

        ASSERT_TRUE(pair.Resume()) << "the link did not come back";
        ASSERT_TRUE(WaitFor([&] {
            return HasConflictCopy(a.Folder()) && HasConflictCopy(b.Folder())
                   && Read(a.File("keylist.txt")) == Read(b.File("keylist.txt"));
        }, 40)) << "no conflict copy on both machines:\n"
                << QDir(a.Folder()).entryList(QDir::Files).join(' ').toStdString() << "\n"
                << QDir(b.Folder()).entryList(QDir::Files).join(' ').toStdString();
    }

    // Merges every conflict copy on machine A through the store and waits until
    // machine B has the result and no copy.
    void MergeOnAAndWait()
    {
        SyncthingInstance& a = *pair.a;
        SyncthingInstance& b = *pair.b;
        KeyList list;
        list.Open(a.File("list.ini"));
        list.Load(0);
        const std::vector<ConflictCopy> copies = list.ConflictCopies();
        ASSERT_FALSE(copies.empty());
        for (const ConflictCopy& copy : copies) {
            EXPECT_EQ(copy.Engine, SyncEngine::Syncthing);
            list.Merge(copy, MergeChoices());
        }
        EXPECT_FALSE(HasConflictCopy(a.Folder()));
        pair.Scan();
        ASSERT_TRUE(WaitFor([&] {
            return !HasConflictCopy(b.Folder()) && Read(b.File("keylist.txt")) == Read(a.File("keylist.txt"));
        }, 30)) << "the merge did not reach the second machine";
    }

    SyncthingPair pair;
};

} // namespace

TEST_F(SyncthingConflict, BothMachinesAddARecordWhileApart)
{
    MakeConflict(
        kHeader + "1;1;Corel;Draw;AAA;;\r\n2;1;Adobe;Reader;BBB;;\r\n",
        [](KeyList& list) { list.Append(KeyRecord{1, "Vom", "Rechner A", "KEY-A", ""}); },
        [](KeyList& list) { list.Append(KeyRecord{1, "Vom", "Rechner B", "KEY-B", ""}); });
    if (HasFatalFailure())
        return;
    MergeOnAAndWait();
    if (HasFatalFailure())
        return;
    const std::multiset<std::string> expected = {"1;Corel;Draw;AAA;;", "1;Adobe;Reader;BBB;;",
                                                 "1;Vom;Rechner A;KEY-A;;", "1;Vom;Rechner B;KEY-B;;"};
    EXPECT_EQ(RecordsWithUniqueIds(pair.a->File("keylist.txt")), expected);
    EXPECT_EQ(RecordsWithUniqueIds(pair.b->File("keylist.txt")), expected);
}

TEST_F(SyncthingConflict, AnEditMeetsADeleteAndAnAdd)
{
    MakeConflict(
        kHeader + "1;1;Corel;Draw;AAA;;\r\n2;1;Adobe;Reader;BBB;;\r\n",
        [](KeyList& list) { list.Replace(1, KeyRecord{1, "Corel", "Draw", "AAA-NEU", "erneuert"}); },
        [](KeyList& list) {
            list.Delete({2});
            list.Append(KeyRecord{1, "Vom", "Rechner B", "KEY-B", ""});
        });
    if (HasFatalFailure())
        return;
    MergeOnAAndWait();
    if (HasFatalFailure())
        return;
    // Without a common earlier version the deletion cannot be told from an
    // edit on the other side: record 2 comes back, and both versions of record 1 stay.
    const std::multiset<std::string> expected = {"1;Corel;Draw;AAA;;", "1;Corel;Draw;AAA-NEU;erneuert;",
                                                 "1;Adobe;Reader;BBB;;", "1;Vom;Rechner B;KEY-B;;"};
    EXPECT_EQ(RecordsWithUniqueIds(pair.a->File("keylist.txt")), expected);
    EXPECT_EQ(RecordsWithUniqueIds(pair.b->File("keylist.txt")), expected);
}
