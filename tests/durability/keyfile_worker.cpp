// Drives changes of one key file in a process of its own, as one window of
// keyhoards would, so that tests can kill it midway or run two at once.
//
//   keyfile_worker <keyfile> tidy                   what a window does as it opens the list
//   keyfile_worker <keyfile> replace <id> <text>     edit: the record's manufacturer becomes text
//   keyfile_worker <keyfile> replace-checked <id> <text>   the same, only while the record is as loaded
//   keyfile_worker <keyfile> sort
//   keyfile_worker <keyfile> import <file>
//   keyfile_worker <keyfile> append <count> <tag>   adds records with keys <tag>0, <tag>1, ...
//   keyfile_worker <keyfile> replace-loop <count> <id>
//   keyfile_worker <keyfile> sort-loop <count>
//
// With KH_GO=<path> the worker loads the list and then waits until that file
// exists, so two workers start their changes together, each with what it read
// before; with KH_READY=1 as well it first writes "R" to standard output. With KH_PAUSE_AT=temp|backup a rewrite writes "P" to standard
// output at that point and waits there to be killed.
// Exit status: 0 done, 2 the store raised an error (its text on stderr), 1 usage,
// 3 a checked change was refused because another writer changed the record.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unistd.h>

#include "store/base/Errors.h"
#include "store/files/FileIO.h"
#include "store/exchange/Import.h"
#include "store/keyfile/KeyFile.h"
#include "store/keyfile/KeyTable.h"
#include "store/keyfile/ListState.h"
#include "store/keyfile/SeenKeyFile.h"
#include "store/keyfile/StaleRecords.h"

namespace {

khio::RewritePoint pauseAt;

void PauseHere(khio::RewritePoint point, const std::string&)
{
    if (point != pauseAt)
        return;
    (void)!::write(STDOUT_FILENO, "P", 1);
    for (;;)
        ::pause();
}

void WaitForGo()
{
    const char* go = std::getenv("KH_GO");
    if (!go)
        return;
    if (std::getenv("KH_READY"))
        (void)!::write(STDOUT_FILENO, "R", 1);
    while (!khio::FileExists(go))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

KeyRecord Record(int group, std::string manufacturer, std::string key)
{
    KeyRecord r;
    r.Group = group;
    r.Manufacturer = std::move(manufacturer);
    r.Program = "Programm";
    r.Key = std::move(key);
    r.Remark = "Bemerkung";
    return r;
}

int Run(int argc, char** argv)
{
    if (argc < 3)
        return 1;
    ListState state;
    state.KeyFileName = argv[1];
    const std::string op = argv[2];
    if (const char* pause = std::getenv("KH_PAUSE_AT")) {
        pauseAt = std::strcmp(pause, "temp") == 0 ? khio::RewritePoint::TempWritten : khio::RewritePoint::BackupMade;
        khio::SetRewriteHook(&PauseHere);
    }
    TidyKeyFileFolder(state.KeyFileName);
    KeyTable table;
    SeenKeyFile seen;
    LoadRows(state, table, 0, &seen);
    bool header = true;
    NoteLines(seen.Lines, khio::ReadFile(state.KeyFileName), state.Separator, header);
    WaitForGo();
    const auto yes = [] { return true; };
    if (op == "tidy") {
        return 0;
    } else if (op == "replace" && argc == 5) {
        ReplaceRecord(state, std::atoi(argv[3]), Record(1, argv[4], "KEY"));
    } else if (op == "replace-checked" && argc == 5) {
        try {
            ReplaceRecord(state, std::atoi(argv[3]), Record(1, argv[4], "KEY"),
                          RewriteBy{nullptr, &seen, WriteOver::IfUnchanged});
        } catch (const RecordChangedElsewhere&) {
            return 3;
        }
    } else if (op == "sort") {
        SortKeyFile(state, yes);
    } else if (op == "import" && argc == 4) {
        ImportOptions options;
        options.FileName = argv[3];
        options.Manufacturer = "Import";
        options.Program = "Programm";
        options.Group = 2;
        options.UpperCase = false;
        ImportKeys(state, options);
    } else if (op == "append" && argc == 5) {
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i)
            AppendRecord(state, Record(1, "Anhang", argv[4] + std::to_string(i)));
    } else if (op == "replace-loop" && argc == 5) {
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i)
            ReplaceRecord(state, std::atoi(argv[4]), Record(1, "Neu" + std::to_string(i), "KEY"));
    } else if (op == "sort-loop" && argc == 4) {
        const int count = std::atoi(argv[3]);
        for (int i = 0; i < count; ++i)
            SortKeyFile(state, yes);
    } else {
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return Run(argc, argv);
    } catch (const AppError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
