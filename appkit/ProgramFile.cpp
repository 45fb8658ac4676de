/*
 * Answers with the override in g_programFilePath when that is set, else with the path Qt reports.
 */
#include "ProgramFile.h"

#include <QCoreApplication>

namespace {
QString g_programFilePath;   // empty: the real program file
}

QString ProgramFilePath()
{
    return g_programFilePath.isEmpty() ? QCoreApplication::applicationFilePath() : g_programFilePath;
}

void SetProgramFilePath(const QString& path)
{
    g_programFilePath = path;
}
