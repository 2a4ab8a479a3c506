// What the windows say about the data open: a database that names its data is called by that
// name wherever the program would otherwise name the official classification, and its source,
// version and terms show in the About window; a database that says nothing is shown as
// before. Built once per interface language.

#include "app/UAbout.h"
#include "app/UCommandLine.h"
#include "app/UMain.h"
#include "app/USplash.h"
#include "core/UMessage.h"
#include "core/USettings.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/ProgramDriver.h"
#include "tests/support/SampleData.h"
#include "tests/support/UserStandIns.h"
#include "widgets/UControls.h"
#include "widgets/UStringGrid.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Fixed at build time, so each run of this test checks one interface language; every branch on it
// below picks the expected texts for Arabic or for English.
constexpr TLanguage kLanguage = VELMORA_TEST_LANGUAGE;

// Builds the SQL for a one-row dataset table: source and address fill the quoted %1 and %2, and
// official becomes an unquoted 1 or 0 in %3. For example, datasetSql("The team", "", false) stores
// an empty source_url and official 0.
QString datasetSql(const QString& source, const QString& address, bool official) {
    return QStringLiteral("create table dataset (name_en, name_ar, short_name_en, short_name_ar, source, source_url, "
                          "version, released, attribution, official);"
                          "insert into dataset values ('Derived occupations', 'مهن مشتقة', 'Derived', 'مشتق', '%1', "
                          "'%2', 'v2', '2026-11-30', 'Reused under its terms.', %3);")
        .arg(source, address, official ? QStringLiteral("1") : QStringLiteral("0"));
}

// Everything that names the classification or the data, in one list to compare.
QStringList namingTexts() {
    // Reads from the program's global windows, so both callers call it only while a RunningProgram
    // is alive.
    TWorkspaceFrame& frame = chosenFrame(kLanguage);
    // The header row of gridA2I is joined with '|' into one entry, so the list keeps nine entries
    // however many columns the grid has.
    const QStringList headers = gridRow(control<TStringGrid>(frame, "gridA2I"), 0);
    // The order is fixed: the last entry is the About window's Label4, which the test checks
    // against the data's source and leaves out when comparing with the baseline.
    return {formMainAr->windowTitle(),
            control<QPushButton>(frame, sideButtonName(kLanguage, 2)).text(),
            control<QGroupBox>(frame, "GroupBox5").title(),
            headers.join(u'|'),
            control<QWidget>(frame, "gridA2I").accessibleName(),
            formSplash->Label1->text(),
            formSplash->Label2->text(),
            formAbout1->Label1->text(),
            formAbout1->Label4->text()};
}

} // namespace

class TestDataset : public QObject {
    Q_OBJECT

private slots:
    // Three cases. There is no dataset table, or a dataset table marked official, or one marked
    // not official. The two dataset rows differ only in the official flag.
    void namedWhereTheClassificationWouldBe_data() {
        QTest::addColumn<QString>("moreRows");
        QTest::addColumn<bool>("official");
        QTest::addColumn<QString>("dataLine"); // the About window's line below the credits, "" when hidden
        // An empty moreRows leaves the sample database as it is. An empty dataLine means the About
        // window's dataset line stays hidden and the window keeps its height of 262.
        QTest::newRow("no dataset table") << QString() << true << QString();
        QTest::newRow("official data") << datasetSql("The office", "https://example.org/data", true) << true
                                       << "Data: Derived occupations, v2, 2026-11-30";
        QTest::newRow("other data") << datasetSql("The office", "https://example.org/data", false) << false
                                    << "Data: Derived occupations, v2, 2026-11-30";
    }
    void namedWhereTheClassificationWouldBe() {
        QFETCH(QString, moreRows);
        QFETCH(bool, official);
        QFETCH(QString, dataLine);
        // The lambda ends the baseline program before the program with the extra rows starts, so
        // asBefore holds the texts of the sample database alone.
        const QStringList asBefore = [] {
            RunningProgram program(kLanguage);
            return namingTexts();
        }();
        RunningProgram program(kLanguage, moreRows);
        const QStringList shown = namingTexts();
        // isVisibleTo is measured against the About window itself, so the check holds even though
        // the About window is not shown.
        QCOMPARE(formAbout1->lblDataset->isVisibleTo(formAbout1), !dataLine.isEmpty());
        if (!dataLine.isEmpty()) {
            QCOMPARE(formAbout1->lblDataset->text(), dataLine);
            QCOMPARE(formAbout1->lblAttribution->text(), "Reused under its terms.");
            // Label4 is the last entry of namingTexts, and it carries the dataset's source
            // whenever a dataset line is shown.
            QCOMPARE(shown.last(), "The office");
            // 262 is the height with the dataset and attribution lines hidden, and showing them
            // makes the window taller.
            QVERIFY(formAbout1->height() > 262);
        } else {
            QCOMPARE(formAbout1->height(), 262);
        }
        // With official data, or with no dataset table, every naming text except Label4 matches
        // the baseline. The early return skips the renamed texts below.
        if (official) {
            QCOMPARE(shown.mid(0, shown.size() - 1), asBefore.mid(0, asBefore.size() - 1));
            return;
        }
        const QString name = kLanguage == LangArabic ? "مهن مشتقة" : "Derived occupations";
        const QString shortName = kLanguage == LangArabic ? "مشتق" : "Derived";
        // In the Arabic run, this prefix goes before the window title, the two replaced headers
        // and the accessible name. In English it is empty.
        const QString prefix = kLanguage == LangArabic ? "ع " : "";
        const QStringList headerKeys = crossReferenceHeaderKeys(kLanguage);
        // Starts from the catalogue headers and swaps only the code and title columns. In English,
        // the title column becomes "Derived title column".
        QStringList headers = TestCatalogues::texts(kLanguage, headerKeys);
        headers[headerKeys.indexOf("MSG_GRID_AR_CODE")] = prefix + "Code column";
        headers[headerKeys.indexOf("MSG_GRID_AR_TITLE")] = prefix + shortName + " title column";
        // Same order as namingTexts: window title, side button 2, GroupBox5, the joined headers,
        // the grid's accessible name, the two splash labels, About Label1 and About Label4. The
        // splash labels and Label1 expect the same text in either language.
        const QStringList expected{prefix + "Velmora Test over " + name,
                                   kLanguage == LangArabic ? "مقارنة: مشتق - دولي" : "Cross Ref: Derived - ISCO",
                                   kLanguage == LangArabic
                                       ? " جدول المقارنة: مشتق وما يقابله في التصنيف الدولي المعياري للمهن "
                                       : "Derived to ISCO Cross Reference ",
                                   headers.join(u'|'),
                                   prefix + "Test: " + shortName + " to ISCO cross reference",
                                   "Derived occupations",
                                   "Derived and ISCO-08",
                                   "فيلمورا: متصفح تصنيف المهن",
                                   "The office"};
        QCOMPARE(shown, expected);
    }

    // Data without an address has no link: its source is plain text that closes the window.
    void sourceWithoutAnAddressIsNoLink() {
        // An empty address and not-official data, so Label4 shows the source "The team" with no
        // link to open.
        RunningProgram program(kLanguage, datasetSql("The team", "", false));
        QVERIFY(!formAbout1->Label4->font().underline());
        // The zero-delay timer queues the click, so it runs inside the event loop of showModally
        // once the window is up. A direct click before the call would reach a window not yet
        // shown.
        QTimer::singleShot(0, formAbout1, [] { QTest::mouseClick(formAbout1->Label4, Qt::LeftButton); });
        formAbout1->showModally();
        // The window is hidden after the click: without an address, Label4 closes the window the
        // way the plain labels do.
        QVERIFY(formAbout1->isHidden());
    }

    // The one-command data folder from ESCO's files, started with --data: the program names the
    // data as derived from ESCO and credits ESCO. Skipped where the ESCO files are not at hand.
    void escoDataFolderStartsWithData() {
        // The folder sits inside a temporary directory and ends with '/', the form in which both
        // importEsco and --data receive it.
        QTemporaryDir parent;
        const QString folder = parent.filePath("esco") + '/';
        // importEsco gives no value when the files are missing, which skips the test. It gives an
        // empty string on success, and otherwise a message that the QVERIFY2 below prints.
        const std::optional<QString> failure = importEsco(folder);
        if (!failure)
            QSKIP("ESCO files not found; set VELMORA_ESCO_DIR");
        QVERIFY2(failure->isEmpty(), qPrintable(*failure));

        // Parsing --data with the imported folder must succeed before start-up; std::nullopt is
        // the result expected here.
        QCOMPARE(applyCommandLine({"velmora", "--data", folder}), std::nullopt);
        const QTemporaryDir memoryFolder;
        // The memory file goes into its own temporary folder, so this start-up does not share one
        // with another run.
        settings.setMemoryFile(memoryFolder.filePath("memory.sqlite"));
        MessageBoxAnswerer answerer;
        const std::unique_ptr<TWindows> windows = startUp(kLanguage);
        // -1 here means start-up asked for no exit, unlike the 0 that closing gives.
        QCOMPARE(requestedExitStatus(), -1);
        const QString name = kLanguage == LangArabic ? "فيلمورا - مهن مشتقة من إسكو ومجموعات التصنيف الدولي"
                                                     : "Velmora - ESCO-derived occupations, ISCO-08 groups";
        QCOMPARE(formMainAr->windowTitle(), name);
        QCOMPARE(formSplash->Label1->text(), "ESCO-derived occupations, ISCO-08 groups");
        QCOMPARE(formAbout1->Label4->text(), "ESCO, European Commission");
        QCOMPARE(formAbout1->lblDataset->text(), "Data: ESCO-derived occupations, ISCO-08 groups, ESCO v1.2");
        QVERIFY(formAbout1->lblAttribution->text().startsWith("This product uses data from ESCO"));
        // Side button 2 must no longer carry the short name of the official classification, for
        // the run's language.
        QVERIFY(!control<QPushButton>(chosenFrame(kLanguage), sideButtonName(kLanguage, 2))
                     .text()
                     .contains(kLanguage == LangArabic ? "عربي" : "ASCO"));
    }
};

// Every slot runs under one widget test runner; the language comes from kLanguage, fixed at build
// time.
int main(int argc, char** argv) { return runWidgetTest<TestDataset>(argc, argv); }

#include "tst_dataset.moc"
