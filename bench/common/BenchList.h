#pragma once
// The list the window benchmarks open: generated records and a list file with
// three groups, in a folder of their own.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "bench/common/GeneratedKeyFile.h"

// Writes keylist.txt with `records` generated records and keyhoard.ini naming
// it into `dir`, the id column `idWidth` wide; returns the list file's path.
inline QString WriteBenchList(const QTemporaryDir& dir, int records, int idWidth = 40)
{
    QFile keys(dir.filePath(QStringLiteral("keylist.txt")));
    keys.open(QIODevice::WriteOnly);
    keys.write(QByteArray::fromStdString(MakeKeyFile(records, GroupSpread::RoundRobin)));
    keys.close();
    const QString list = dir.filePath(QStringLiteral("keyhoard.ini"));
    QFile ini(list);
    ini.open(QIODevice::WriteOnly);
    ini.write("[Gruppen]\r\n1=Eins\r\n2=Zwei\r\n3=Drei\r\n[Spalten]\r\nKey=4\r\n1=" + QByteArray::number(idWidth)
              + "\r\n2=140\r\n3=170\r\n4=230\r\n5=200\r\n[Optionen]\r\nDoppelklick=1\r\nTitel=Bench\r\n[Datei]\r\n1=\r\n");
    return list;
}
