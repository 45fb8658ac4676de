// The toolkit's own texts in German: the open dialog that comes up at a start
// without a list, and the context menu of an edit box.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "appkit/ToolkitTexts.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/MainWindow.h"
#include "tests/support/GuiTestSupport.h"

namespace {

QStringList actionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return texts;
}

} // namespace

class ToolkitTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
            QSKIP("the toolkit's German translation is not installed");
        QVERIFY(InstallGermanToolkitTexts(*qApp));
    }

    void openDialogAtStartSpeaksGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SetProgramFolder(dir.path());   // no keyhoard.ini there: the open dialog comes up

        QString title;
        QStringList buttons;
        QStringList labels;
        WhenFileDialog([&](QFileDialog* dialog) {
            title = dialog->windowTitle();
            for (const QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>()) {
                for (const QAbstractButton* button : box->buttons())
                    buttons << button->text().remove(QLatin1Char('&'));
            }
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                labels << label->text().remove(QLatin1Char('&'));
            dialog->reject();
        });
        {
            MainWindow window{QStringList()};
            QVERIFY(ModalSeen());
        }
        SetProgramFolder(QString());

        QCOMPARE(title, QString::fromUtf8("Öffnen"));
        QVERIFY2(buttons.contains(QString::fromUtf8("Öffnen")), qPrintable(buttons.join(QLatin1Char('|'))));
        QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(QLatin1Char('|'))));
        QVERIFY2(labels.contains(QStringLiteral("Dateiname:")), qPrintable(labels.join(QLatin1Char('|'))));
    }

    void editBoxMenuSpeaksGerman()
    {
        QLineEdit edit(QStringLiteral("ABCDE-12345"));
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        const QStringList texts = actionTexts(menu.get());
        QVERIFY2(texts.contains(QStringLiteral("&Kopieren")), qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("Alles auswählen")), qPrintable(texts.join(QLatin1Char('|'))));
    }
};

QTEST_MAIN(ToolkitTextsTest)
#include "ToolkitTextsTest.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
