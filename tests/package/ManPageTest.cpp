// The man pages as the build configures them for installing: each page speaks
// the language of the folder it is installed from, and every translation
// documents the same sections, options, files, variables, exit values and
// examples as the English page.
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Language {
    const char* folder; // below the man folder; "" for the English default
    const char* manual; // the manual's name in the .TH line
    // The section headings, in the same order in every language.
    QStringList headings;
};

const Language& english()
{
    static const Language l{"", "User Commands",
        {QStringLiteral("NAME"), QStringLiteral("SYNOPSIS"), QStringLiteral("DESCRIPTION"), QStringLiteral("ARGUMENTS"),
         QStringLiteral("OPTIONS"), QStringLiteral("FILES"), QStringLiteral("ENVIRONMENT"), QStringLiteral("EXIT STATUS"),
         QStringLiteral("NOTES"), QStringLiteral("EXAMPLES"), QStringLiteral("SEE ALSO")}};
    return l;
}

const Language& german()
{
    static const Language l{"de/", "Benutzerbefehle",
        {QStringLiteral("BEZEICHNUNG"), QStringLiteral("ÜBERSICHT"), QStringLiteral("BESCHREIBUNG"),
         QStringLiteral("ARGUMENTE"), QStringLiteral("OPTIONEN"), QStringLiteral("DATEIEN"), QStringLiteral("UMGEBUNG"),
         QStringLiteral("RÜCKGABEWERT"), QStringLiteral("HINWEISE"), QStringLiteral("BEISPIELE"), QStringLiteral("SIEHE AUCH")}};
    return l;
}

const char* const pages[] = {"keyhoards", "rowstamp"};

struct Page {
    bool found = false;
    QStringList th;       // the .TH line's arguments
    QStringList headings; // .SH in order
    QString nameLine;     // the line below the first heading
    // The tag of every .TP paragraph (options, files, variables, exit
    // values, examples), led by the number of its section.
    QStringList tags;
};

// Splits a request's arguments as groff does: blanks part them, double
// quotes hold blanks together.
QStringList arguments(const QString& rest)
{
    QStringList out;
    static const QRegularExpression word(QStringLiteral(R"re("([^"]*)"|(\S+))re"));
    for (auto it = word.globalMatch(rest); it.hasNext();) {
        const auto m = it.next();
        out << (m.capturedLength(1) > 0 || m.captured(0) == QLatin1String("\"\"") ? m.captured(1) : m.captured(2));
    }
    return out;
}

// A tag with its placeholders (LISTFILE, WERT, NAME: capitals without an
// underscore) made alike, since those are the words a translation changes.
QString withoutPlaceholders(QString tag)
{
    static const QRegularExpression placeholder(QStringLiteral(R"(\b\p{Lu}{3,}\b)"),
                                                QRegularExpression::UseUnicodePropertiesOption);
    return tag.replace(placeholder, QStringLiteral("…"));
}

Page read(const QString& path)
{
    Page page;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return page;
    page.found = true;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QLatin1String(".TH ")))
            page.th = arguments(line.mid(4));
        else if (line.startsWith(QLatin1String(".SH "))) {
            page.headings << arguments(line.mid(4)).join(QLatin1Char(' '));
            if (page.headings.size() == 1 && i + 1 < lines.size())
                page.nameLine = lines[i + 1];
        } else if (line == QLatin1String(".TP") && i + 1 < lines.size())
            page.tags << QStringLiteral("%1: %2").arg(page.headings.size()).arg(withoutPlaceholders(lines[i + 1]));
    }
    return page;
}

QString pagePath(const Language& language, const char* page)
{
    return QStringLiteral(MAN_PAGE_FOLDER "/") + QString::fromUtf8(language.folder) + QString::fromUtf8(page) + QStringLiteral(".1");
}

// The headings of a page in another language, each put in the words of `to`.
QStringList translated(const QStringList& headings, const Language& from, const Language& to)
{
    QStringList out;
    for (const QString& h : headings) {
        const qsizetype at = from.headings.indexOf(h);
        out << (at < 0 ? QStringLiteral("<unknown %1>").arg(h) : to.headings[at]);
    }
    return out;
}

// One item a line, so that a failure shows the lines that differ.
std::string lines(const QStringList& items)
{
    return items.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(ManPages, EachSpeaksTheLanguageOfItsFolder)
{
    for (const Language* language : {&english(), &german()}) {
        for (const char* name : pages) {
            const QString path = pagePath(*language, name);
            const Page page = read(path);
            ASSERT_TRUE(page.found) << qPrintable(path);
            EXPECT_EQ(page.th.value(4).toStdString(), language->manual) << qPrintable(path);
            for (const QString& heading : page.headings)
                EXPECT_TRUE(language->headings.contains(heading)) << qPrintable(path) << ": heading " << qPrintable(heading);
            EXPECT_EQ(lines(page.headings.mid(0, 3)), lines(language->headings.mid(0, 3))) << qPrintable(path);
            EXPECT_TRUE(page.nameLine.startsWith(QString::fromUtf8(name) + QStringLiteral(" \\- ")))
                << qPrintable(path) << ": " << qPrintable(page.nameLine);
        }
    }
}

TEST(ManPages, TheGermanPageSaysWhatTheEnglishOneSays)
{
    for (const char* name : pages) {
        const Page en = read(pagePath(english(), name));
        const Page de = read(pagePath(german(), name));
        ASSERT_TRUE(en.found && de.found) << name;
        EXPECT_EQ(lines(translated(de.headings, german(), english())), lines(en.headings)) << name;
        EXPECT_EQ(lines(de.tags), lines(en.tags)) << name;
        EXPECT_EQ(lines(de.th.mid(0, 4)), lines(en.th.mid(0, 4))) << name << ": name, section, date and version";
    }
}
