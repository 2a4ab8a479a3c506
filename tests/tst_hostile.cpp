// Hostile data folders and hostile input, through the real start-up: each either ends the
// start-up with a message and status 1 or gives a working program, and none crashes, hangs,
// or changes or adds a file in the data folder.

#include "app/UMain.h"
#include "tests/support/HostileData.h"
#include "tests/support/ProgramDriver.h"
#include "widgets/UControls.h"
#include "widgets/UStringGrid.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>
#include <array>

namespace {

// A data folder made hostile in one way, and what the program must do with it: run, when
// message is empty, or end the start-up with that message (its beginning, when
// messageStart) above a reason holding the words of reason, and status 1.
struct HostileCase {
    const char* name;
    std::function<void(DataFolder&)> make;
    QString message;
    QString reason;
    bool messageStart = false;
    bool lockedByAnotherProgram = false;
};

const QString kArabicCatalogue = QStringLiteral("data/lang/arabic.txt");
const QString kDatabase = QStringLiteral("data/database/KAVDB");
// Shown in full and compared with the shown text exactly, unless the case sets messageStart.
const QString kLoadFailed = QStringLiteral("System has failed loading data!! System will be shutting down");
const QString kNoOccupationTable = QStringLiteral("Database could not be initialized");
const QString kCrossReferences = QStringLiteral("The cross-reference tables could not be read.");
// Ends in the start of a second line, so cases using it set messageStart and only this much of the
// text is compared.
const QString kTextsUnread = QStringLiteral("The interface texts could not be read.\nCannot open file");
const QString kDamaged = QStringLiteral("The database file is damaged or is not an SQLite database.");

// Taken from the test catalogue, so it matches whatever that catalogue holds; a "%1" in it is
// replaced by the database's path before the comparison.
QString databaseMissing() { return TestCatalogues::text(LangArabic, QStringLiteral("MSG_ARABIC_DB_MISSING")); }

// The classification tables, the occupation table declared by occupationTable.
QString withOccupationTable(const QString& occupationTable, const QString& rows) {
    // section(u';', 1) keeps everything after the schema's first statement, so occupationTable
    // takes that statement's place; for "A;B;C" the result is occupationTable + ";B;C" + rows.
    return occupationTable + u';' + QString(kClassificationSchema).section(u';', 1) + rows;
}

QString sampleWith(const QString& rows) { return sampleDatabaseSql() + rows; }

// The sample with rows added to an occupation table whose id takes any value, NULL and text
// included.
QString sampleWithAnyId(const QString& rows) {
    // Without "integer primary key" the id column has no type, so SQLite stores a NULL or a text
    // id as given instead of rejecting it or numbering it itself; if the text is not found,
    // replace changes nothing and the case runs on the plain sample.
    return sampleWith(rows).replace(QStringLiteral("create table occupation (id integer primary key,"),
                                    QStringLiteral("create table occupation (id,"));
}

QString manyOccupations(int count) {
    QString rows;
    for (int id = 1; id <= count; ++id)
        rows += occupationRow(id, QString::number(id), QString(200, u'x'));
    return rows;
}

QString occupationInsert(const QString& id, const QString& code, const QString& title) {
    // The arguments go into the SQL as they are, not quoted, so callers pass quoted literals,
    // null, or SQL expressions; %3 fills both titles.
    return QStringLiteral("insert into occupation (id, code, ar_title, en_title) values (%1, %2, %3, %3);")
        .arg(id, code, title);
}

QByteArray randomBytes(qsizetype size) {
    QRandomGenerator generator(2024); // the same bytes on every run
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

// Puts a count pattern before the test catalogue's own, so that the first entry wins.
void setCountPattern(const DataFolder& folder, const QString& pattern) {
    QFile file(folder.catalogueFile(LangArabic));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no test catalogue");
    // The test catalogue is read as starting with a three-byte UTF-8 byte order mark; the new
    // entry goes after it so the mark stays first in the file.
    const QByteArray byteOrderMark = file.read(3);
    const QByteArray entries = file.readAll();
    file.close();
    folder.writeFile(kArabicCatalogue, byteOrderMark + "MSG_SEARCH_RESULTS_COUNT=" + pattern.toUtf8() + "\n" + entries);
}

const std::vector<HostileCase>& hostileCases() {
    // Built once, on the first call, so the data slot and each row index the same cases;
    // databaseMissing() is read from the catalogue at that moment.
    static const std::vector<HostileCase> cases{
        // The database file.
        {"not a database", [](DataFolder& folder) { folder.writeFile(kDatabase, QByteArray(4096, 'x')); },
         databaseMissing(), kDamaged},
        {"truncated",
         [](DataFolder& folder) {
             folder.writeDatabase(kClassificationSchema + manyOccupations(400));
             // Cutting the file to three pages leaves the schema readable but drops the pages the
             // occupation rows live on.
             QFile::resize(folder.databaseFile(), 3 * 4096);
         },
         databaseMissing(), kDamaged},
        {"corrupted page of the occupation table",
         [](DataFolder& folder) {
             // Turns each "values (1," into "values (100+1,", so the rows get ids 101 to 500 on
             // top of the sample's rows.
             folder.writeDatabase(sampleWith(manyOccupations(400).replace("values (", "values (100+")));
             folder.corruptDatabasePage(2);
         },
         kLoadFailed, kDamaged},
        {"empty file", [](DataFolder& folder) { folder.writeFile(kDatabase, {}); }, kNoOccupationTable,
         "no table named occupation"},
        {"database is a FIFO", [](DataFolder& folder) { folder.makeFifo(kDatabase); }, databaseMissing(),
         "It is not a regular file."},
        {"locked by another program", [](DataFolder&) {}, databaseMissing(), "Another program holds a lock", false,
         true},
        {"WAL mode", [](DataFolder& folder) { folder.writeDatabase(sampleDatabaseSql(), true); }, {}, {}},
        {"WAL mode in a read-only folder",
         [](DataFolder& folder) {
             folder.writeDatabase(sampleDatabaseSql(), true);
             // With the folder read-only, a WAL database still has to load; the fingerprint check
             // also rejects any -wal or -shm file left beside it.
             folder.makeReadOnly(QStringLiteral("data/database"));
         },
         {},
         {}},
        {"read-only folder", [](DataFolder& folder) { folder.makeReadOnly(QStringLiteral("data/database")); }, {}, {}},
        {"read-only file", [](DataFolder& folder) { folder.makeReadOnly(kDatabase); }, {}, {}},
        // The rows and columns.
        {"occupation without en_title",
         [](DataFolder& folder) {
             folder.writeDatabase(withOccupationTable(
                 "create table occupation (id, code, ar_title, fr_title, ar_description, en_description,"
                 " fr_description, detailed_description)",
                 "insert into occupation (id, code, ar_title) values (1, '1', 'مديرون');"));
         },
         kLoadFailed, "has no column \"en_title\""},
        {"occupation without code",
         [](DataFolder& folder) {
             folder.writeDatabase(withOccupationTable("create table occupation (id, en_title, ar_title)",
                                                      "insert into occupation values (1, 'Managers', 'مديرون');"));
         },
         kLoadFailed, "no such column: code"},
        {"A2I without int_title",
         [](DataFolder& folder) {
             // A damaged A2I table is reported with the cross-reference message, not the general
             // load failure.
             folder.writeDatabase(sampleDatabaseSql() +
                                  "drop table A2I; create table A2I (id, int_code, ar_code, ar_title);"
                                  "insert into A2I values (1, '2221', '2221013', 'ممرض');");
         },
         kCrossReferences, "has no column \"int_title\""},
        {"NULL id",
         [](DataFolder& folder) { folder.writeDatabase(sampleWithAnyId(occupationInsert("null", "'9'", "'x'"))); },
         kLoadFailed, "'' is not a valid integer value"},
        {"non-numeric id",
         [](DataFolder& folder) { folder.writeDatabase(sampleWithAnyId(occupationInsert("'abc'", "'9'", "'x'"))); },
         kLoadFailed, "'abc' is not a valid integer value"},
        {"id out of range",
         [](DataFolder& folder) {
             // 2147483648 is 2^31, one past the largest 32-bit signed integer.
             folder.writeDatabase(sampleWithAnyId(occupationInsert("2147483648", "'9'", "'x'")));
         },
         kLoadFailed, "'2147483648' is not a valid integer value"},
        {"NULL code and titles",
         [](DataFolder& folder) { folder.writeDatabase(sampleWith(occupationInsert("100", "null", "null"))); },
         {},
         {}},
        // 5,242,880 Arabic letters: ten megabytes of UTF-8.
        {"10 MB title, the one the tree shows",
         [](DataFolder& folder) {
             // zeroblob(2621440) has 2,621,440 bytes, hex() doubles them to 5,242,880 zeros, and
             // each zero becomes a two-byte letter in UTF-8.
             folder.writeDatabase(sampleWith("insert into occupation (id, code, ar_title, en_title) values (100, '9',"
                                             " replace(hex(zeroblob(2621440)), '0', 'ع'), 'Ten megabytes');"));
         },
         {},
         {}},
        {"empty codes",
         [](DataFolder& folder) {
             // Two occupations share the same empty code.
             folder.writeDatabase(
                 sampleWith(occupationInsert("100", "''", "'a'") + occupationInsert("101", "''", "'b'")));
         },
         {},
         {}},
        {"codes too long",
         [](DataFolder& folder) {
             folder.writeDatabase(
                 sampleWith(occupationInsert("100", "'9' || replace(hex(zeroblob(5000)), '0', '9')", "'long'")));
         },
         {},
         {}},
        {"codes not digits",
         [](DataFolder& folder) {
             // The doubled quote stores the code 1'; drop table A2I; -- as plain text; the third
             // code holds LIKE's two wildcards.
             folder.writeDatabase(sampleWith(occupationInsert("100", "'AB'", "'letters'") +
                                             occupationInsert("101", "'1''; drop table A2I; --'", "'quote'") +
                                             occupationInsert("102", "'%_'", "'wildcards'")));
         },
         {},
         {}},
        // The catalogue.
        {"catalogue missing",
         [](DataFolder& folder) { QFile::remove(folder.catalogueFile(LangArabic)); },
         kTextsUnread,
         {},
         true},
        {"catalogue empty", [](DataFolder& folder) { folder.writeFile(kArabicCatalogue, {}); }, {}, {}},
        {"catalogue binary", [](DataFolder& folder) { folder.writeFile(kArabicCatalogue, randomBytes(4096)); }, {}, {}},
        {"catalogue odd-length UTF-16",
         [](DataFolder& folder) {
             // FF FE marks UTF-16 little-endian; each character's two bytes are then copied in the
             // machine's own byte order.
             QByteArray bytes("\xFF\xFE");
             for (const QChar unit : QStringLiteral("MSG_APP_TITLE=عنوان\r\nORDER_CODE=x"))
                 bytes += QByteArray(reinterpret_cast<const char*>(&unit), 2);
             // The trailing 'Z' makes the byte count odd, leaving half a UTF-16 unit at the end.
             folder.writeFile(kArabicCatalogue, bytes + 'Z');
         },
         {},
         {}},
        {"catalogue a FIFO", [](DataFolder& folder) { folder.makeFifo(kArabicCatalogue); }, kTextsUnread,
         "It is not a regular file.", true},
        {"catalogue over 16 MB",
         [](DataFolder& folder) {
             folder.writeFile(kArabicCatalogue, {});
             // 16 * 1024 * 1024 + 1 = 16,777,217 bytes, one byte over the limit; resize fills the
             // file with zero bytes.
             QFile::resize(folder.catalogueFile(LangArabic), 16 * 1024 * 1024 + 1);
         },
         kTextsUnread, "larger than 16 MB", true},
        {"catalogue is /dev/zero", [](DataFolder&) { settings.setArabicResFile(QStringLiteral("/dev/zero")); },
         kTextsUnread, "It is not a regular file.", true},
        {"count pattern with other conversions",
         [](DataFolder& folder) { setCountPattern(folder, "%s %n %x %d %d 100%"); },
         {},
         {}},
        {"count pattern without a conversion", [](DataFolder& folder) { setCountPattern(folder, "%"); }, {}, {}},
        {"count pattern of the widest width", [](DataFolder& folder) { setCountPattern(folder, "%-0999d|"); }, {}, {}},
        {"count pattern of an overflowing width",
         [](DataFolder& folder) { setCountPattern(folder, "Found: %99999999999d"); },
         {},
         {}},
    };
    return cases;
}

} // namespace

class HostileDataTests : public QObject {
    Q_OBJECT

private slots:
    // A row whose start-up ends with status 1 leaves the application terminated; clearing it after
    // each row keeps the next row's start-up from seeing that.
    void cleanup() { TApplication::instance()->clearTerminated(); }

    void hostileDataFolder_data() {
        // Rows carry an index into hostileCases() rather than the case itself, which holds a
        // std::function and is not a registered test data type.
        QTest::addColumn<size_t>("index");
        for (size_t index = 0; index < hostileCases().size(); ++index)
            QTest::newRow(hostileCases()[index].name) << index;
    }
    void hostileDataFolder() {
        QFETCH(size_t, index);
        const HostileCase& hostile = hostileCases()[index];
        // A fresh folder for each row, so no case sees another's damage.
        DataFolder folder;
        hostile.make(folder);
        std::unique_ptr<DatabaseLocker> locker;
        if (hostile.lockedByAnotherProgram) {
            // The lock is taken after make and before the fingerprint; if no lock can be held, the
            // row is skipped rather than run without it.
            locker = std::make_unique<DatabaseLocker>(folder.databaseFile());
            if (!locker->locked())
                QSKIP("no Python to hold the lock");
        }
        // Taken after the folder is made hostile, so only what the program itself writes, renames
        // or adds can change it.
        const auto before = fingerprint(folder.path());
        MessageBoxAnswerer answerer;
        {
            const auto windows = startUp(LangArabic);
            if (hostile.message.isEmpty()) {
                QCOMPARE(answerer.texts(), QStringList());
                QVERIFY(formMainAr->isVisible());
                useStartedProgram(LangArabic, answerer);
                formMainAr->closeForm();
                QCOMPARE(requestedExitStatus(), 0);
            } else {
                // Exactly one message box: a second would mean the start-up went on after its
                // first failure.
                QCOMPARE(answerer.messages().size(), 1);
                const ShownMessage& shown = answerer.messages().first();
                if (hostile.messageStart)
                    QVERIFY2(shown.text.startsWith(hostile.message), qPrintable(shown.text));
                else // %1: the database, named by its path
                    QCOMPARE(shown.text, QString(hostile.message).replace(QStringLiteral("%1"), folder.databaseFile()));
                // Text and reason are searched together, so the reason words may sit in either; an
                // empty reason always passes.
                QVERIFY2((shown.text + shown.reason).contains(hostile.reason), qPrintable(shown.reason));
                QCOMPARE(requestedExitStatus(), 1);
                // A start-up that fails must not have shown the main window.
                QVERIFY(!formMainAr->isVisible());
            }
        }
        QCOMPARE(fingerprint(folder.path()), before);
    }

    // Text a user may type into the search and the cross-reference filters.
    void hostileInput() {
        // A default folder: the unmodified sample data the expected hit counts are based on.
        const DataFolder folder;
        MessageBoxAnswerer answerer;
        const auto windows = startUp(LangEnglish);
        QVERIFY(formMainAr->isVisible());
        const QString nul(QChar(u'\0'));
        // U+202E, the right-to-left override, followed by digits, so the input looks like a code
        // when displayed but does not match one.
        const QString rightToLeftOverride = QString(QChar(0x202E)) + QStringLiteral("1222");
        // The hits each input finds in the sample: by code, by title, in A2I and in I2A. The
        // patterns go to the engine's LIKE as bound values: a quote is a quote, "%" and "_"
        // are its wildcards, and the engine's LIKE reads a pattern only up to a NUL.
        struct Input {
            QString text;
            std::array<int, 4> hits;
        };
        const int occupations = static_cast<int>(sampleOccupations().size());
        const std::array<int, 4> all{occupations, occupations, static_cast<int>(sampleA2I().size()),
                                     static_cast<int>(sampleI2A().size())};
        const std::array<int, 4> none{0, 0, 0, 0};
        const QList<Input> inputs{{"'", none},
                                  {"' or '1'='1", none},
                                  {"%", all},
                                  {"_", all},
                                  {nul, {0, all[1], all[2], all[3]}},
                                  {QStringLiteral("2221") + nul + "x", {1, 1, 0, 1}},
                                  {rightToLeftOverride, none},
                                  {QString(10000, u'7'), none}};
        TWorkspaceFrame& frame = chosenFrame(LangEnglish);
        for (const Input& input : inputs) {
            // The radio button picks the search by code before the text is typed; the title search
            // below picks its own.
            control<QRadioButton>(frame, "rdSrchCode").click();
            control<QLineEdit>(frame, "edtSrchCode").setText(input.text);
            const int codeHits = runSearch(frame, answerer);
            control<QRadioButton>(frame, "rdSrchKeyword").click();
            control<QLineEdit>(frame, "edtSrchTitle").setText(input.text);
            const int titleHits = runSearch(frame, answerer);
            // Read straight after the title search, so the status must match titleHits, checked
            // below.
            const QString status = control<TLabel>(frame, "lblSrchStatus").text();
            // The grids are read right after these texts are set, with no button pressed, so both
            // filters must run on the text change itself.
            control<QLineEdit>(frame, "edtA2I").setText(input.text);
            control<QLineEdit>(frame, "edtI2A").setText(input.text);
            // One row less than RowCount: the grid's first row is not counted as a hit.
            const std::array<int, 4> hits{codeHits, titleHits, control<TStringGrid>(frame, "gridA2I").RowCount() - 1,
                                          control<TStringGrid>(frame, "gridI2A").RowCount() - 1};
            // Only the first 12 characters label a failure, keeping the 10,000-character input out
            // of the log.
            const QString shown = input.text.left(12);
            QVERIFY2(answerer.messages().isEmpty(), qPrintable(shown));
            QVERIFY2(hits == input.hits, qPrintable(shown));
            QCOMPARE(status,
                     titleHits == 0 ? QStringLiteral("Nothing found") : QStringLiteral("Found %1").arg(titleHits));
        }
        // The program must still close normally with status 0 after every input.
        formMainAr->closeForm();
        QCOMPARE(requestedExitStatus(), 0);
    }
};

int main(int argc, char** argv) { return runWidgetTest<HostileDataTests>(argc, argv); }

#include "tst_hostile.moc"
