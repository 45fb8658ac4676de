#include "StartList.h"

#include "appkit/Cp1252.h"
#include "appkit/DataPaths.h"
#include "appkit/ProgramFolder.h"
#include "store/files/FileIO.h"

StartList ChooseStartList(const QStringList& args, const LastEnd& lastEnd)
{
    // Checked through the byte path: an argument that is no valid UTF-8 names
    // its file only there, not through QFileInfo.
    StartList start;
    if (args.size() == 1 && khio::FileExists(ToPath(args.first())))
        start.listFile = args.first();
    const QString& last = lastEnd.listFile;
    if (start.listFile.isEmpty() && !last.isEmpty() && khio::FileExists(ToPath(last)))
        start.listFile = last;
    if (start.listFile.isEmpty())
        start.listFile = ListFileAtStart(ProgramFolder(), DataEnvironment::FromProcess());
    start.exists = khio::FileExists(ToPath(start.listFile));
    if (args.size() == 1 && start.listFile != args.first())
        start.missingNamed = args.first();
    if (start.exists && start.listFile == last)
        start.tab = lastEnd.tab;
    return start;
}
