// Where keyhoards looks for its files: tried with folders and environment
// values of the test's own, never the real home or system folders.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "tests/support/Unprivileged.h"
#include "appkit/DataPaths.h"

#include <sys/stat.h>

namespace {

// An empty path cannot be opened either, so a search that found nothing also reads as "<missing>"
// and fails a comparison of contents.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the folders on the way first, so a test can write into a place that SetUp() did not
// make. An existing file is overwritten.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A tree of places: <root>/bin is the program folder, so the installed data
// beside it is <root>/share/keyhoards; the home, the user's data folder and
// one folder of the data search path lie beside them.
class Places : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with an empty tree that is
    // deleted with it. Within one test the tree stays, and tests with several cases clear it
    // themselves.
    QTemporaryDir root;
    QString program() const { return root.filePath(QStringLiteral("bin")); }
    // SetUp() does not create this folder. Tests rely on that to see whether a call made it.
    QString user() const { return root.filePath(QStringLiteral("xdgdata/keyhoards")); }
    QString beside() const { return root.filePath(QStringLiteral("share/keyhoards")); }
    QString searched() const { return root.filePath(QStringLiteral("system/keyhoards")); }
    // Gives the home, the user's data folder and the search path, in that order. The first folder
    // of the search path does not exist, so reaching searched() also shows that a missing folder
    // is skipped.
    DataEnvironment env() const
    {
        return {root.filePath(QStringLiteral("home")), root.filePath(QStringLiteral("xdgdata")),
                root.filePath(QStringLiteral("missing")) + QLatin1Char(':') + root.filePath(QStringLiteral("system"))};
    }
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir().mkpath(program());
        QDir().mkpath(root.filePath(QStringLiteral("home")));
    }
};

} // namespace

TEST(UserDataFolder, FollowsTheDesktopRules)
{
    struct Case {
        const char* home;
        const char* dataHome;
        const char* expected;
    };
    // A slash at the end of either value must not double in the result, and an empty data folder
    // falls back to the one below the home.
    const Case cases[] = {
        {"/h", "/x/data", "/x/data/keyhoards"},
        {"/h", "/x/data/", "/x/data/keyhoards"},
        {"/h", "", "/h/.local/share/keyhoards"},
        {"/h", "relative/data", "/h/.local/share/keyhoards"},   // not absolute: ignored
        {"/h/", "", "/h/.local/share/keyhoards"},
    };
    for (const Case& c : cases) {
        const DataEnvironment env{QString::fromUtf8(c.home), QString::fromUtf8(c.dataHome), QString()};
        EXPECT_EQ(UserDataFolder(env).toStdString(), c.expected) << c.home << " | " << c.dataHome;
    }
}

TEST(SharedDataFolders, BesideTheProgramThenTheSearchPath)
{
    struct Case {
        const char* program;
        const char* dataDirs;
        QStringList expected;
    };
    // An empty search path stands for the two /usr folders. From "/a:relative:/b/::/a" the
    // relative and the empty entry are dropped, "/b/" loses its slash and the second "/a" is left
    // out. For /usr/bin the folder beside the program is also the first on the search path and
    // appears just once.
    const Case cases[] = {
        {"/opt/kh/bin", "",
         {"/opt/kh/share/keyhoards", "/usr/local/share/keyhoards", "/usr/share/keyhoards"}},
        {"/opt/kh/bin", "/a:relative:/b/::/a", {"/opt/kh/share/keyhoards", "/a/keyhoards", "/b/keyhoards"}},
        {"/usr/bin", "/usr/share:/usr/local/share", {"/usr/share/keyhoards", "/usr/local/share/keyhoards"}},
    };
    for (const Case& c : cases) {
        const DataEnvironment env{QStringLiteral("/h"), QString(), QString::fromUtf8(c.dataDirs)};
        EXPECT_EQ(SharedDataFolders(QString::fromUtf8(c.program), env), c.expected) << c.program << " | " << c.dataDirs;
    }
}

TEST_F(Places, SuggestionFileTakenFromTheFirstPlaceThatHoldsIt)
{
    // Each place is one bit, so a set of places fits into one number: User | Beside | Searched is
    // 14.
    enum Place { Program = 1, User = 2, Beside = 4, Searched = 8 };
    struct Case {
        int holding;   // places that hold the file
        int expected;  // 0: none
    };
    // Each case takes away the strongest place of the one before, so the next in rank has to win.
    const Case cases[] = {
        {Program | User | Beside | Searched, Program},
        {User | Beside | Searched, User},
        {Beside | Searched, Beside},
        {Searched, Searched},
        {0, 0},
    };
    const auto folderOf = [this](int place) {
        switch (place) {
        case Program: return program();
        case User: return user();
        case Beside: return beside();
        default: return searched();
        }
    };
    for (const Case& c : cases) {
        // All four places are set anew for each case, because files of the case before would still
        // lie in the tree.
        for (int place : {Program, User, Beside, Searched}) {
            const QString path = QDir(folderOf(place)).filePath(QStringLiteral("Hersteller.txt"));
            QFile::remove(path);
            // The file's content is the number of its place, so reading the file that was found
            // tells where it came from.
            if (c.holding & place)
                writeFile(path, QByteArray::number(place));
        }
        const QString found = FindDataFile(program(), QStringLiteral("Hersteller.txt"), env());
        if (c.expected == 0)
            EXPECT_TRUE(found.isEmpty()) << found.toStdString();
        else
            EXPECT_EQ(readAll(found), QByteArray::number(c.expected)) << "holding " << c.holding;
    }
}

TEST_F(Places, FolderOfTheSuggestionFileNameIsPassedOver)
{
    // A folder has the wanted name in the place that is searched first. A search that asked only
    // whether the path exists would stop at it and return something that cannot be read.
    QDir().mkpath(QDir(program()).filePath(QStringLiteral("Programm.txt")));
    writeFile(QDir(user()).filePath(QStringLiteral("Programm.txt")), "user");
    EXPECT_EQ(readAll(FindDataFile(program(), QStringLiteral("Programm.txt"), env())), QByteArray("user"));
}

TEST_F(Places, ListBesideTheProgramWinsAndNothingIsCopied)
{
    writeFile(QDir(program()).filePath(QStringLiteral("keyhoard.ini")), "program");
    writeFile(QDir(beside()).filePath(QStringLiteral("keyhoard.ini")), "sample");
    EXPECT_EQ(ListFileAtStart(program(), env()), QDir(program()).filePath(QStringLiteral("keyhoard.ini")));
    // With a list beside the program there is nothing to copy, so not even the user's data folder
    // may appear.
    EXPECT_FALSE(QFileInfo::exists(user()));
}

TEST_F(Places, UsersOwnListIsKept)
{
    writeFile(QDir(user()).filePath(QStringLiteral("keyhoard.ini")), "own");
    writeFile(QDir(beside()).filePath(QStringLiteral("keyhoard.ini")), "sample");
    const QString list = ListFileAtStart(program(), env());
    EXPECT_EQ(list, QDir(user()).filePath(QStringLiteral("keyhoard.ini")));
    // The path alone would also be right if the sample had been copied over the user's list; only
    // the content shows that it was not.
    EXPECT_EQ(readAll(list), QByteArray("own"));
}

TEST_F(Places, FirstStartCopiesTheSampleFromTheFirstPlaceHoldingIt)
{
    struct Case {
        bool besideHolds;
        bool searchedHolds;
        QByteArray expectedList;   // empty: no list comes of it
    };
    const Case cases[] = {
        {true, true, "beside"},
        {false, true, "searched"},
        {false, false, ""},
    };
    for (const Case& c : cases) {
        // The user's folder has to go as well: the list copied in the case before would otherwise
        // count as the user's own, and no sample would be looked for.
        QDir(root.filePath(QStringLiteral("xdgdata"))).removeRecursively();
        QDir(beside()).removeRecursively();
        QDir(searched()).removeRecursively();
        if (c.besideHolds) {
            writeFile(QDir(beside()).filePath(QStringLiteral("keyhoard.ini")), "beside");
            writeFile(QDir(beside()).filePath(QStringLiteral("keylist.txt")), "beside keys");
        }
        if (c.searchedHolds) {
            writeFile(QDir(searched()).filePath(QStringLiteral("keyhoard.ini")), "searched");
            writeFile(QDir(searched()).filePath(QStringLiteral("keylist.txt")), "searched keys");
        }
        const QString list = ListFileAtStart(program(), env());
        // The path is the same in all cases: without any sample the call still names where the
        // user's list would lie, but creates no file there.
        EXPECT_EQ(list, QDir(user()).filePath(QStringLiteral("keyhoard.ini")));
        if (c.expectedList.isEmpty()) {
            EXPECT_FALSE(QFileInfo::exists(list));
            continue;
        }
        EXPECT_EQ(readAll(list), c.expectedList);
        // List and key file must come from the same place. The contents match in pairs, such as
        // "beside" with "beside keys", so a mixture would show.
        EXPECT_EQ(readAll(QDir(user()).filePath(QStringLiteral("keylist.txt"))), c.expectedList + " keys");
        EXPECT_TRUE(QFile::permissions(list) & QFileDevice::WriteOwner);
    }
}

TEST_F(Places, FirstStartLeavesAKeyFileOfTheUsersOwn)
{
    writeFile(QDir(user()).filePath(QStringLiteral("keylist.txt")), "own keys");
    writeFile(QDir(beside()).filePath(QStringLiteral("keyhoard.ini")), "sample");
    writeFile(QDir(beside()).filePath(QStringLiteral("keylist.txt")), "sample keys");
    const QString list = ListFileAtStart(program(), env());
    EXPECT_EQ(readAll(list), QByteArray("sample"));
    // The missing list is filled in from the sample, but a key file that is already there is not
    // replaced, since it may hold the user's own records.
    EXPECT_EQ(readAll(QDir(user()).filePath(QStringLiteral("keylist.txt"))), QByteArray("own keys"));
}

// Run where permissions bind (as an ordinary user even under root): only then
// does a read-only sample give a read-only copy unless the copy is made writable.
TEST_F(Places, ReadOnlySampleBecomesAPrivateWritableCopy)
{
    for (const QString& name : {QStringLiteral("keyhoard.ini"), QStringLiteral("keylist.txt")}) {
        const QString sample = QDir(beside()).filePath(name);
        writeFile(sample, "sample");
        QFile::setPermissions(sample, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    // The checks are kept in one lambda, so they can run either in this process or in the
    // unprivileged child below.
    const auto body = [&] {
        // Under this mask a file made with the usual 0666 would end up as 0644. The old mask is
        // put back right after the call, as it applies to the whole process.
        const mode_t mask = ::umask(022); // the usual one, which would leave copies readable by all
        const QString list = ListFileAtStart(program(), env());
        ::umask(mask);
        EXPECT_EQ(readAll(list), QByteArray("sample"));
        for (const QString& name : {QStringLiteral("keyhoard.ini"), QStringLiteral("keylist.txt")}) {
            const QString copy = QDir(user()).filePath(name);
            struct stat copied {};
            EXPECT_EQ(::stat(copy.toLocal8Bit().constData(), &copied), 0);
            // 07777 cuts off the file type and leaves the permission bits. Exactly 0600 is wanted:
            // writable although the sample was read-only, and closed to the group and all others.
            EXPECT_EQ(copied.st_mode & 07777, 0600u) << copy.toStdString();
            QFile f(copy);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite)) << "the copy is not writable: " << copy.toStdString();
        }
        struct stat st {};
        EXPECT_EQ(::stat(user().toLocal8Bit().constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << "the new data folder must be the user's alone";
    };
    // Root may write to a read-only file, so the attempt to open the copy for writing would prove
    // nothing there. In that case the checks move to a child without those rights.
    if (khtest::PermissionsApply()) {
        body();
        return;
    }
    const khtest::ChildOutcome child = khtest::RunAsUnprivilegedChild({root.path().toStdString()}, [&] {
        body();
        // A failed EXPECT only records the failure and lets the lambda run on, so the result has
        // to be turned into a return value here. The child's output is shown if it did not pass.
        return !::testing::Test::HasFailure();
    });
    EXPECT_TRUE(child.passed) << "as an ordinary user:\n" << child.output;
}

TEST_F(Places, ChooserStartsBesideTheListElseInTheDataFolderElseAtHome)
{
    const QString home = root.filePath(QStringLiteral("home"));
    struct Case {
        QString listFile;
        bool userFolderExists;
        QString expected;
    };
    const QString lists = root.filePath(QStringLiteral("lists"));
    QDir().mkpath(lists);
    // "lists" exists and "gone" is never created. A list in a missing folder counts as no list at
    // all: the data folder is next, and the home comes last, when that is missing too.
    const Case cases[] = {
        {QDir(lists).filePath(QStringLiteral("a.ini")), true, lists},
        {QDir(lists).filePath(QStringLiteral("a.ini")), false, lists},   // the list need not exist, its folder does
        {root.filePath(QStringLiteral("gone/a.ini")), true, user()},
        {QString(), true, user()},
        {root.filePath(QStringLiteral("gone/a.ini")), false, home},
    };
    for (const Case& c : cases) {
        // The data folder is removed for each case and made again only where the case asks for it;
        // one left from the case before would hide the fall back to the home.
        QDir(root.filePath(QStringLiteral("xdgdata"))).removeRecursively();
        if (c.userFolderExists)
            QDir().mkpath(user());
        EXPECT_EQ(ChooserFolder(c.listFile, env()), c.expected) << c.listFile.toStdString();
    }
}
