// The program only reads its data folder: a start-up, searches, cross-reference filters and
// the shutdown leave every byte of every file as it was, and add no file, whatever journal
// mode the database was written in.

#include "app/UMain.h"
#include "tests/support/HostileData.h"
#include "tests/support/ProgramDriver.h"

Q_DECLARE_METATYPE(TLanguage)

class ReadOnlyTests : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { TApplication::instance()->clearTerminated(); }

    void dataFolderUnchanged_data() {
        QTest::addColumn<TLanguage>("language");
        QTest::addColumn<bool>("wal");
        QTest::newRow("Arabic, rollback journal") << LangArabic << false;
        QTest::newRow("English, rollback journal") << LangEnglish << false;
        QTest::newRow("Arabic, write-ahead log") << LangArabic << true;
        QTest::newRow("English, write-ahead log") << LangEnglish << true;
    }
    void dataFolderUnchanged() {
        QFETCH(TLanguage, language);
        QFETCH(bool, wal);
        DataFolder folder;
        folder.writeDatabase(sampleDatabaseSql(), wal);
        const auto before = fingerprint(folder.path());
        QCOMPARE(before.size(), 3);
        {
            MessageBoxAnswerer answerer;
            const auto windows = startUp(language);
            QVERIFY(formMainAr->isVisible());
            useStartedProgram(language, answerer);
            formMainAr->closeForm();
            QCOMPARE(requestedExitStatus(), 0);
        }
        QCOMPARE(fingerprint(folder.path()), before);
    }
};

int main(int argc, char** argv) { return runWidgetTest<ReadOnlyTests>(argc, argv); }

#include "tst_readonly.moc"
