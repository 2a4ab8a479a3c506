// The coding memory's window over a memory in a folder of its own, in each language: the
// entries listed, filtered as typed and sorted, a stale code shown as stale, deleting and
// changing the code of the chosen entries, exporting and importing with the import's
// counts and bad lines told, and every failure of the memory or of a file told in a
// message in the frame's direction, the window staying usable.

#include "coder/tasks/UCodingMemory.h"
#include "core/UMessage.h"
#include "core/UUtils.h"
#include "tests/support/ProgramDriver.h"
#include "widgets/UStringGrid.h"
#include "workspaces/UCodingMemoryWindow.h"

#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The grid's columns.
constexpr int kTitle = 0, kLanguage = 1, kCode = 2, kCodeTitle = 3, kCount = 4, kLast = 5, kStatus = 6;
const QString kStaleCode = QStringLiteral("9999999"); // no occupation of the sample has it

// Types code into the window's question for a new code once it shows, and presses OK.
void answerCodeWhenAsked(const QString& code, Qt::LayoutDirection* direction) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, [poll, code, direction] {
        auto* ask = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!ask)
            return;
        poll->deleteLater();
        *direction = ask->layoutDirection();
        ask->setTextValue(code);
        ask->accept();
    });
    poll->start(5);
}

void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A memory file with a header and rows of title, language, code, count and date.
QByteArray memoryFile(const QStringList& rows) {
    return "title,language,code,count,last_decided\n" + rows.join(u'\n').toUtf8() + '\n';
}

} // namespace

class MemoryWindowTests : public QObject {
    Q_OBJECT

public:
    explicit MemoryWindowTests(TLanguage language) : fLanguage(language) {}

private:
    QString text(const QString& key) const { return TestCatalogues::text(fLanguage, key); }
    QString titleOf(const QString& code) const {
        for (const SampleOccupation& row : sampleOccupations())
            if (row.code == code)
                return fLanguage == LangArabic ? row.arabicTitle : row.englishTitle;
        return {};
    }
    static QSet<QString> knownCodes() {
        QSet<QString> codes;
        for (const SampleOccupation& row : sampleOccupations())
            codes.insert(row.code);
        return codes;
    }
    Qt::LayoutDirection direction() const { return fLanguage == LangArabic ? Qt::RightToLeft : Qt::LeftToRight; }
    // The window over memory, in the frame of the test's language.
    std::unique_ptr<TCodingMemoryWindow> windowOver(TCodingMemory& memory) {
        auto window = std::make_unique<TCodingMemoryWindow>(
            memory, [this](const QString& code) { return titleOf(code); }, knownCodes(), fFrame.get());
        window->show();
        return window;
    }
    TStringGrid& grid() const { return control<TStringGrid>(*fWindow, "gridMemory"); }
    QPushButton& button(const char* name) const { return control<QPushButton>(*fWindow, QString::fromLatin1(name)); }
    QLineEdit& filter() const { return control<QLineEdit>(*fWindow, "edtMemoryFilter"); }
    // The row of the grid that shows title with code; -1 for none.
    int rowOf(const QString& title, const QString& code) const {
        for (int row = 0; row + 1 < grid().RowCount(); ++row)
            if (grid().Cells(kTitle, row + 1) == TCodingMemory::key(title) && grid().Cells(kCode, row + 1) == code)
                return row;
        return -1;
    }
    void clickHeader(int column) const {
        const QHeaderView& header = *grid().horizontalHeader();
        QTest::mouseClick(
            header.viewport(), Qt::LeftButton, {},
            {header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2});
    }
    void selectRows(const QList<int>& rows) const {
        grid().clearSelection();
        for (int row : rows)
            grid().selectionModel()->select(grid().model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The memory's entries as title → code → count.
    static QMap<QString, QMap<QString, int>> contents(const TCodingMemory& memory) {
        QMap<QString, QMap<QString, int>> held;
        for (const TMemoryEntry& entry : memory.entries())
            held[entry.title][entry.code] = entry.count;
        return held;
    }
    QString path(const QString& name) const { return fFolder->filePath(name); }

    const TLanguage fLanguage;
    TestCatalogues fCatalogues;
    MessageBoxAnswerer fAnswerer;
    std::unique_ptr<QTemporaryDir> fFolder;
    std::unique_ptr<QWidget> fFrame; // stands for the frame the page is in
    std::unique_ptr<TCodingMemory> fMemory;
    std::unique_ptr<TCodingMemoryWindow> fWindow;

private slots:
    void initTestCase() {
        settings.setLanguage(fLanguage);
        QVERIFY(systemMessage.loadResourceFiles());
    }

    // A memory with two decisions for one title, one title in each language, and an
    // entry of a code the classification no longer has.
    void init() {
        fFolder = std::make_unique<QTemporaryDir>();
        QVERIFY(fFolder->isValid());
        fMemory = TCodingMemory::open(path("memory.sqlite"), false);
        for (const auto& [title, code] : {std::pair{"Theatre nurse", "2221013"},
                                          {"Theatre nurse", "2221013"},
                                          {"Midwife", "2222015"},
                                          {"قابلة", "2222015"},
                                          {"Clinic nurse", "2221021"},
                                          {"Lamplighter", "9999999"}})
            fMemory->record(QString::fromUtf8(title), QString::fromLatin1(code));
        fFrame = std::make_unique<QWidget>();
        fFrame->setLayoutDirection(direction());
        fWindow = windowOver(*fMemory);
        fAnswerer.clear();
        fAnswerer.setGoOn(true);
    }

    void cleanup() {
        fWindow.reset();
        fMemory.reset();
        fFrame.reset();
        fFolder.reset();
    }

    // Each entry's row: its title's language, its code's title, its count, its date in
    // local time; the window and its texts read in the frame's direction and language.
    void rowsShowEntries() {
        QCOMPARE(fWindow->layoutDirection(), direction());
        QCOMPARE(fWindow->windowTitle(), text("MSG_MEMORY_TITLE"));
        QCOMPARE(grid().Cells(kStatus, 0), text("MSG_MEMORY_COL_STATUS"));
        QCOMPARE(grid().RowCount(), 6);
        const TMemoryEntry nurse = fMemory->lookup(QStringLiteral("Theatre nurse")).front();
        const QStringList expected{TCodingMemory::key(QStringLiteral("Theatre nurse")),
                                   text("MSG_MEMORY_LANG_EN"),
                                   "2221013",
                                   titleOf("2221013"),
                                   "2",
                                   nurse.lastDecided.toLocalTime().toString("yyyy-MM-dd HH:mm"),
                                   ""};
        QCOMPARE(gridRow(grid(), rowOf("Theatre nurse", "2221013") + 1), expected);
        QCOMPARE(grid().Cells(kLanguage, rowOf("قابلة", "2222015") + 1), text("MSG_MEMORY_LANG_AR"));
        QCOMPARE(control<QLabel>(*fWindow, "lblMemoryCount").text(), text("MSG_MEMORY_COUNT").arg(5).arg(5));
    }

    // An entry whose code the classification lacks says so, has no code title and is greyed.
    void staleEntryShownAsStale() {
        const int stale = rowOf("Lamplighter", kStaleCode);
        QVERIFY(stale >= 0);
        QCOMPARE(grid().Cells(kStatus, stale + 1), text("MSG_MEMORY_STALE"));
        QCOMPARE(grid().Cells(kCodeTitle, stale + 1), QString());
        const QVariant greyed = grid().model()->index(stale, kTitle).data(Qt::ForegroundRole);
        QVERIFY(greyed.isValid());
        QVERIFY(!grid().model()->index(rowOf("Midwife", "2222015"), kTitle).data(Qt::ForegroundRole).isValid());
    }

    void filterAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("part of a title") << "nurse" << QStringList{"Clinic nurse", "Theatre nurse"};
        QTest::newRow("a code") << "2222015" << QStringList{"Midwife", "قابلة"};
        QTest::newRow("Arabic") << "قاب" << QStringList{"قابلة"};
        QTest::newRow("nothing held") << "zzz" << QStringList{};
    }
    void filterAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QStringList, titles);
        typeText(&filter(), typed);
        QStringList expected;
        for (const QString& title : titles)
            expected.append(TCodingMemory::key(title));
        QStringList shown = gridColumn(grid(), kTitle);
        shown.sort();
        expected.sort();
        QCOMPARE(shown, expected);
        QCOMPARE(control<QLabel>(*fWindow, "lblMemoryCount").text(),
                 text("MSG_MEMORY_COUNT").arg(titles.size()).arg(5));
        filter().clear();
        QCOMPARE(grid().RowCount(), 6);
    }

    // Enter in the filter presses no button: the first of them deletes.
    void enterInFilterPressesNoButton() {
        selectRows({0});
        QTest::keyClick(&filter(), Qt::Key_Return);
        QCOMPARE(fAnswerer.messages().size(), 0);
        QCOMPARE(fMemory->size(), 5);
    }

    // A header click sorts the rows, numbers as numbers; the order holds as the filter changes.
    void headerSortKeptThroughFilter() {
        clickHeader(kCount);
        clickHeader(kCount);
        QCOMPARE(grid().Cells(kCount, 1), "2");
        typeText(&filter(), "nurse");
        QCOMPARE(gridColumn(grid(), kCount), (QStringList{"2", "1"}));
    }

    void deleteAsksFirst_data() {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("deleted") << true;
        QTest::newRow("kept") << false;
    }
    void deleteAsksFirst() {
        QFETCH(bool, goOn);
        const int nurse = rowOf("Theatre nurse", "2221013"), midwife = rowOf("Midwife", "2222015");
        selectRows({nurse, midwife});
        fAnswerer.setGoOn(goOn);
        button("btnMemoryDelete").click();
        QCOMPARE(fAnswerer.texts(), QStringList{formatCount(text("MSG_MEMORY_DELETE_ASK"), 2)});
        QCOMPARE(fAnswerer.messages().first().direction, direction());
        QCOMPARE(fMemory->size(), goOn ? 3 : 5);
        QCOMPARE(grid().RowCount(), goOn ? 4 : 6);
        QCOMPARE(rowOf("Theatre nurse", "2221013") >= 0, !goOn);
        QCOMPARE(rowOf("Midwife", "2222015") >= 0, !goOn);
        QVERIFY(rowOf("قابلة", "2222015") >= 0);
    }

    void changeCode_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");    // the code the title has after
        QTest::addColumn<QString>("message"); // what the user is told
        QTest::newRow("known") << "2221021"
                               << "2221021"
                               << "";
        QTest::newRow("blanks around it") << " 2221021 "
                                          << "2221021"
                                          << "";
        QTest::newRow("Arabic-Indic digits") << "٢٢٢١٠٢١"
                                             << "2221021"
                                             << "";
        QTest::newRow("Eastern Arabic-Indic digits") << " ۲۲۲۱۰۲۱"
                                                     << "2221021"
                                                     << "";
        QTest::newRow("unknown") << "1234567"
                                 << "2221013"
                                 << "MSG_CODE_UNKNOWN_CODE";
        QTest::newRow("stale") << kStaleCode << "2221013"
                               << "MSG_CODE_UNKNOWN_CODE";
    }
    void changeCode() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        selectRows({rowOf("Theatre nurse", "2221013")});
        Qt::LayoutDirection asked = Qt::LayoutDirectionAuto;
        answerCodeWhenAsked(typed, &asked);
        button("btnMemoryChangeCode").click();
        QCOMPARE(asked, direction());
        const QString title = TCodingMemory::key("Theatre nurse");
        QCOMPARE(contents(*fMemory).value(title), (QMap<QString, int>{{kept, 2}}));
        QVERIFY(rowOf("Theatre nurse", kept) >= 0);
        if (message.isEmpty())
            QCOMPARE(fAnswerer.messages().size(), 0);
        else
            QCOMPARE(fAnswerer.texts(), QStringList{text(message) + u' ' + typed});
    }

    // Exported, then imported into an empty memory and into the same one again: the counts
    // travel, and the stale entry is refused as a bad line.
    void exportThenImport() {
        QVERIFY(fWindow->exportMemory(path("export")));
        QCOMPARE(fAnswerer.texts(), QStringList{text("MSG_MEMORY_EXPORTED") + u' ' + path("export.csv")});
        const auto exported = contents(*fMemory);

        auto other = TCodingMemory::open(path("other.sqlite"), false);
        fWindow = windowOver(*other);
        fAnswerer.clear();
        QVERIFY(fWindow->importMemory(path("export.csv")));
        QCOMPARE(fAnswerer.messages().size(), 1);
        QCOMPARE(fAnswerer.texts().first(), text("MSG_MEMORY_IMPORTED").arg(4).arg(0).arg(0) + u'\n' +
                                                formatCount(text("MSG_MEMORY_BAD_LINES"), 1));
        QCOMPARE(fAnswerer.messages().first().reason.count(u'\n'), 0);
        auto withoutStale = exported;
        withoutStale.remove(TCodingMemory::key("Lamplighter"));
        QCOMPARE(contents(*other), withoutStale);
        QCOMPARE(grid().RowCount(), 5);

        fAnswerer.clear();
        QVERIFY(fWindow->importMemory(path("export.csv")));
        QCOMPARE(fAnswerer.texts().first().section(u'\n', 0, 0), text("MSG_MEMORY_IMPORTED").arg(0).arg(4).arg(0));
        QCOMPARE(contents(*other).value(TCodingMemory::key("Theatre nurse")).value("2221013"), 4);
        fWindow.reset();
    }

    // New, agreeing and conflicting rows counted; each bad row listed by its line, a long
    // list cut with the number left out.
    void importListsBadLines_data() {
        QTest::addColumn<int>("badRows");
        QTest::addColumn<int>("listed");
        QTest::newRow("three") << 3 << 3;
        QTest::newRow("more than are listed") << 25 << 21;
    }
    void importListsBadLines() {
        QFETCH(int, badRows);
        QFETCH(int, listed);
        QStringList rows{"Night porter,en,2221021,1,2024-01-02T03:04:05Z",  // new
                         "Theatre nurse,en,2221013,3,2024-01-02T03:04:05Z", // agrees
                         "Midwife,en,2221021,1,2024-01-02T03:04:05Z"};      // conflicts
        for (int bad = 0; bad < badRows; ++bad)
            rows.append(QStringLiteral("Porter %1,en,1234567,1,2024-01-02T03:04:05Z").arg(bad));
        writeFile(path("import.csv"), memoryFile(rows));
        QVERIFY(fWindow->importMemory(path("import.csv")));
        QCOMPARE(fAnswerer.messages().size(), 1);
        const ShownMessage& shown = fAnswerer.messages().first();
        QCOMPARE(shown.text, text("MSG_MEMORY_IMPORTED").arg(1).arg(1).arg(1) + u'\n' +
                                 formatCount(text("MSG_MEMORY_BAD_LINES"), badRows));
        QCOMPARE(shown.direction, direction());
        const QStringList lines = shown.reason.split(u'\n');
        QCOMPARE(lines.size(), listed);
        QVERIFY2(lines.first().startsWith("line 5:"), qPrintable(lines.first())); // the header is line 1
        if (badRows > listed)
            QCOMPARE(lines.last(), formatCount(text("MSG_MEMORY_MORE_LINES"), badRows - 20));
        QCOMPARE(grid().RowCount(), 1 + 7); // the new and the conflicting rows shown
        QCOMPARE(contents(*fMemory).value(TCodingMemory::key("Theatre nurse")).value("2221013"), 5);
    }

    // Every failure is a message in the frame's direction; the memory is unchanged and the
    // window goes on working.
    void failuresTold_data() {
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // written to file first unless empty
        QTest::addColumn<QString>("message");
        QTest::newRow("import: a column missing")
            << false << "import.csv" << QByteArray("title,language,code\nNurse,en,2221021\n") << "MSG_MEMORY_FAILED";
        QTest::newRow("import: no such file") << false << "missing.csv" << QByteArray() << "MSG_MEMORY_FAILED";
        QTest::newRow("import: a folder") << false << "." << QByteArray() << "MSG_MEMORY_FAILED";
        QTest::newRow("export: no such folder") << true << "missing/memory.csv" << QByteArray() << "MSG_MEMORY_FAILED";
        QTest::newRow("export: into the data folder")
            << true << "<data>" << QByteArray() << "MSG_CODE_SAVE_DATA_FOLDER";
        QTest::newRow("export: over the memory") << true << "<memory>" << QByteArray() << "MSG_MEMORY_EXPORT_ITSELF";
    }
    void failuresTold() {
        QFETCH(bool, exporting);
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString target = file == "<data>"     ? fCatalogues.folder() + "/memory.csv"
                               : file == "<memory>" ? TCodingMemory::defaultPath()
                                                    : path(file);
        if (!content.isEmpty())
            writeFile(target, content);
        const auto before = contents(*fMemory);
        QVERIFY(!(exporting ? fWindow->exportMemory(target) : fWindow->importMemory(target)));
        QCOMPARE(fAnswerer.texts(), QStringList{text(message)});
        QCOMPARE(fAnswerer.messages().first().direction, direction());
        if (message == "MSG_MEMORY_FAILED")
            QVERIFY(!fAnswerer.messages().first().reason.isEmpty());
        QVERIFY(!QFileInfo::exists(fCatalogues.folder() + "/memory.csv"));
        QCOMPARE(contents(*fMemory), before);
        typeText(&filter(), "Midwife");
        QCOMPARE(grid().RowCount(), 2);
    }

    // A read-only memory is shown and exported, never changed.
    void readOnlyMemoryOffersNoChange() {
        fWindow.reset();
        fMemory.reset();
        fMemory = TCodingMemory::open(path("memory.sqlite"), true);
        fWindow = windowOver(*fMemory);
        selectRows({0});
        QCOMPARE(grid().RowCount(), 6);
        for (const char* name : {"btnMemoryDelete", "btnMemoryChangeCode", "btnMemoryImport"})
            QVERIFY2(!button(name).isEnabled(), name);
        QVERIFY(button("btnMemoryExport").isEnabled());
    }
};

int main(int argc, char** argv) { return runWidgetTest<MemoryWindowTests>(argc, argv, VELMORA_TEST_LANGUAGE); }
#include "tst_memorywindow.moc"
