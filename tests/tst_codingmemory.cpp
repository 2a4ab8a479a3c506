// The coding memory on its file: decisions kept and found by the coder's key, the CSV
// exchange with its bad rows, files it must refuse or leave untouched, two programs
// writing at once, a writer killed mid-write; and the memory's answer put before the coder's.

#include "coder/tasks/UCodingMemory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// The child processes' hidden arguments: record COUNT decisions, or record until killed,
// saying each one kept on standard output.
const QString kRecordArgument = QStringLiteral("--record-decisions");
const QString kRecordForeverArgument = QStringLiteral("--record-until-killed");

// Classification codes handed to importCsv and applyMemory as the known set; codes outside it,
// such as 7512 and 7777001 below, are the ones the tests expect to be skipped or left out.
const QSet<QString> kKnownCodes{QStringLiteral("5223"),    QStringLiteral("5223001"), QStringLiteral("5223002"),
                                QStringLiteral("8322"),    QStringLiteral("8322001"), QStringLiteral("2512"),
                                QStringLiteral("2512003"), QStringLiteral("9112")};

// An unreadable or missing file yields an empty array, so it compares as empty content instead of
// stopping the test.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failing check inside this helper returns from the helper only; the calling test keeps running
// but is already marked failed.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// What a folder holds, each file with a hash of its bytes.
QStringList folderState(const QString& folder) {
    // Hidden and system entries are listed too, so any side files the database keeps next to the
    // main file show up; sorting by name lets two states be compared as plain lists.
    QStringList state;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        state.append(name + u' ' +
                     QString::fromLatin1(
                         QCryptographicHash::hash(fileBytes(dir.filePath(name)), QCryptographicHash::Sha256).toHex()));
    return state;
}

// Each entry as "title|language|code|count".
QStringList described(const std::vector<TMemoryEntry>& entries) {
    // The three strings are filled in one pass by the multi-argument arg(), then the count fills
    // the remaining %4.
    QStringList lines;
    for (const TMemoryEntry& entry : entries)
        lines.append(QStringLiteral("%1|%2|%3|%4").arg(entry.title, entry.language, entry.code).arg(entry.count));
    return lines;
}

// Opens the file read-only and returns the first row of SQLite's integrity check, which is "ok"
// for a sound file; when the step yields no row, the connection's error message is returned so a
// failure shows why.
QString integrityCheck(const QString& path) {
    sqlite3* connection = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &connection, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(connection, "pragma integrity_check", -1, &statement, nullptr);
    const QString result = sqlite3_step(statement) == SQLITE_ROW
                               ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)))
                               : QString::fromUtf8(sqlite3_errmsg(connection));
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return result;
}

// The header exportCsv must write right after the UTF-8 byte-order mark, lines ended by CRLF; the
// import cases build their files on it.
const QByteArray kCsvHeader = "title,language,code,count,last_decided\r\n";

using TDecisions = QList<QPair<QString, QString>>; // title, code

} // namespace

// Each slot works on its own file inside fFolder and removes it first, so counts left by an
// earlier row or slot never add to the expected numbers.
class TestCodingMemory : public QObject {
    Q_OBJECT

    QTemporaryDir fFolder;
    QString path(const QString& name) const { return fFolder.filePath(name); }
    // A memory with shop assistants (5223001 three times, 5223 once) and a driver.
    std::unique_ptr<TCodingMemory> sampleMemory(const QString& name) {
        // Opened for writing, so a missing file is created; callers remove the file beforehand,
        // since recording into an existing one would raise the counts.
        auto memory = TCodingMemory::open(path(name), false);
        for (int time = 0; time < 3; ++time)
            memory->record(QStringLiteral("Shop Assistant"), QStringLiteral("5223001"));
        memory->record(QStringLiteral("shop  assistant"), QStringLiteral("5223"));
        memory->record(QStringLiteral("سائق شاحنة"), QStringLiteral("8322001"));
        return memory;
    }

private slots:
    void initTestCase() {
        // Test mode points QStandardPaths at test locations, so defaultPathMakesItsFolder deletes
        // and creates a test folder rather than the user's real memory.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(fFolder.isValid());
    }

    // Each row records decisions into a fresh file and looks up one title; an expected entry
    // carries the folded key as title, the detected language, and entries come most-decided first.
    void recordAndLookup_data() {
        QTest::addColumn<TDecisions>("decisions");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("expected");
        // All three titles fold to "shop asst": 5223001 is decided once and 5223 twice, so 5223
        // with count 2 leads.
        const TDecisions shop{{"Shop  Asst", "5223001"}, {"shop asst", "5223"}, {"SHOP ASST", "5223"}};
        QTest::newRow("most decided first, keyed as the coder keys")
            << shop << "shop asst" << QStringList{"shop asst|en|5223|2", "shop asst|en|5223001|1"};
        QTest::newRow("spacing and case of the title asked")
            << shop << " Shop\tASST " << QStringList{"shop asst|en|5223|2", "shop asst|en|5223001|1"};
        QTest::newRow("another title is not mixed in") << shop << "shop" << QStringList{};
        // The title asked is spelled with other Arabic letter forms than the one recorded, and the
        // stored title is the folded form shown in the expected line.
        QTest::newRow("Arabic letter variants fold")
            << TDecisions{{"سائق شاحنة", "8322"}} << "سايق شاحنه" << QStringList{"سايق شاحنه|ar|8322|1"};
    }
    void recordAndLookup() {
        QFETCH(TDecisions, decisions);
        QFETCH(QString, title);
        QFETCH(QStringList, expected);
        // The data tag names the file, so every row starts from an empty memory.
        const QString file = path(QStringLiteral("lookup-%1.sqlite").arg(QTest::currentDataTag()));
        QFile::remove(file);
        {
            // The scope closes this writer before the file is read back.
            auto memory = TCodingMemory::open(file, false);
            for (const auto& [decided, code] : decisions)
                memory->record(decided, code);
        }
        // Read back from the file by a new connection: each decision was kept at once.
        QCOMPARE(described(TCodingMemory::open(file, true)->lookup(title)), expected);
        // A writable open must fold the asked title the same way as the read-only one.
        QCOMPARE(described(TCodingMemory::open(file, false)->lookup(title)), expected);
    }

    void entriesFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        const QString driver = QStringLiteral("سايق شاحنه|ar|8322001|1");
        // Entries are ordered with the shop assistant's codes by count, 3 before 1, then the
        // driver.
        QTest::newRow("all") << "" << QStringList{"shop assistant|en|5223001|3", "shop assistant|en|5223|1", driver};
        // The trailing space and capitals are folded before matching, so both shop entries still
        // match.
        QTest::newRow("title as typed") << "SHOP "
                                        << QStringList{"shop assistant|en|5223001|3", "shop assistant|en|5223|1"};
        // "52230" fits 5223001 but is longer than 5223, so only the first entry is listed.
        QTest::newRow("code") << "52230" << QStringList{"shop assistant|en|5223001|3"};
        QTest::newRow("Arabic, folded") << "شاحنة" << QStringList{driver};
        QTest::newRow("nothing") << "plumber" << QStringList{};
    }
    void entriesFilter() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QFile::remove(path("entries.sqlite"));
        const auto memory = sampleMemory("entries.sqlite");
        QCOMPARE(described(memory->entries(filter)), expected);
        // size counts entries, one per title and code, not decisions, and the filter does not
        // change it.
        QCOMPARE(memory->size(), 3);
    }

    void removeAndChangeCode() {
        QFile::remove(path("change.sqlite"));
        const auto memory = sampleMemory("change.sqlite");
        // key gives the folded title as stored, which changeCode, lookup and remove are then
        // given.
        const QString shop = TCodingMemory::key(QStringLiteral("Shop Assistant"));
        // Onto a code the title already has: the counts are added.
        memory->changeCode(shop, QStringLiteral("5223"), QStringLiteral("5223001"));
        QCOMPARE(described(memory->lookup(shop)), QStringList{"shop assistant|en|5223001|4"});
        // Onto a new code: moved whole.
        memory->changeCode(shop, QStringLiteral("5223001"), QStringLiteral("5223002"));
        QCOMPARE(described(memory->lookup(shop)), QStringList{"shop assistant|en|5223002|4"});
        // remove drops the whole entry whatever its count, here 4, unlike forget, which takes back
        // one.
        memory->remove(shop, QStringLiteral("5223002"));
        QVERIFY(memory->lookup(shop).empty());
        QCOMPARE(memory->size(), 1); // the driver stays
    }

    // An undone decision is taken back: one count fewer, and the entry gone at none.
    void forgetTakesBackOne() {
        QFile::remove(path("forget.sqlite"));
        const auto memory = TCodingMemory::open(path("forget.sqlite"), false);
        memory->record(QStringLiteral("Cook"), QStringLiteral("5120"));
        // Both spellings fold to "cook", so this is one entry with count 2.
        memory->record(QStringLiteral("cook"), QStringLiteral("5120"));
        // The differently cased title still reaches the same entry, leaving count 1.
        memory->forget(QStringLiteral("COOK"), QStringLiteral("5120"));
        QCOMPARE(described(memory->lookup(QStringLiteral("cook"))), QStringList{"cook|en|5120|1"});
        memory->forget(QStringLiteral("cook"), QStringLiteral("5120"));
        QVERIFY(memory->lookup(QStringLiteral("cook")).empty());
        QCOMPARE(memory->size(), 0);
    }

    void defaultPathMakesItsFolder() {
        const QString file = TCodingMemory::defaultPath();
        QVERIFY(file.endsWith(QStringLiteral("/velmora/memory.sqlite")));
        // The folder is deleted first, so open must create the missing folder itself before the
        // file can be written.
        QDir(QFileInfo(file).absolutePath()).removeRecursively();
        TCodingMemory::open(file, false)->record(QStringLiteral("Cook"), QStringLiteral("5120"));
        QVERIFY(QFileInfo(file).isFile());
        // Clean-up, so the test folder does not leak into later runs.
        QDir(QFileInfo(file).absolutePath()).removeRecursively();
    }

    void exportImportRoundTrip() {
        QFile::remove(path("round.sqlite"));
        QFile::remove(path("round-empty.sqlite"));
        QFile::remove(path("round-other.sqlite"));
        const auto memory = sampleMemory("round.sqlite");
        const QString csv = path("round.csv");
        memory->exportCsv(csv);
        // The export starts with the UTF-8 byte-order mark followed by the header.
        QVERIFY(fileBytes(csv).startsWith("\xEF\xBB\xBF" + kCsvHeader));

        const auto empty = TCodingMemory::open(path("round-empty.sqlite"), false);
        // Into an empty memory every one of the three rows is new, so nothing agrees or conflicts.
        const TMemoryImport intoEmpty = empty->importCsv(csv, kKnownCodes);
        QCOMPARE(intoEmpty.added, 3);
        QCOMPARE(intoEmpty.agreed + intoEmpty.conflicting, 0);
        QCOMPARE(intoEmpty.badLines, QStringList{});
        QCOMPARE(empty->entries(), memory->entries()); // dates too
        // Read only, the file itself serves as a memory.
        QCOMPARE(TCodingMemory::open(csv, true)->entries(), memory->entries());

        const auto other = TCodingMemory::open(path("round-other.sqlite"), false);
        other->record(QStringLiteral("Shop Assistant"), QStringLiteral("5223001")); // agrees
        other->record(QStringLiteral("سائق شاحنة"), QStringLiteral("8322"));        // another code
        const TMemoryImport merged = other->importCsv(csv, kKnownCodes);
        // Traced: shop assistant 5223001 exists with count 1 and the file brings 3, so it agrees
        // and becomes 4; 5223 meets a title that already has another code, and the driver's
        // 8322001 meets 8322, so both conflict, yet both are still kept as entries.
        QCOMPARE(merged.agreed, 1);
        QCOMPARE(merged.conflicting, 2); // the driver's code, and shop assistant's 5223
        QCOMPARE(merged.added, 0);
        QCOMPARE(described(other->entries()), (QStringList{"shop assistant|en|5223001|4", "shop assistant|en|5223|1",
                                                           "سايق شاحنه|ar|8322|1", "سايق شاحنه|ar|8322001|1"}));
    }

    // A non-empty refusal means the whole file must be rejected with that text and the CSV's path
    // in the message; otherwise the rows in badLines are skipped and the listed titles taken.
    void importRefusesOrSkips_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("refusal");      // the error when the file is refused whole
        QTest::addColumn<QStringList>("badLines"); // else the rows skipped
        QTest::addColumn<QStringList>("taken");    // and the titles taken
        const QByteArray good = "Cook Helper,en,9112,2,2024-03-01T10:00:00Z\r\n";
        QTest::newRow("missing column") << QByteArray("title,language,code,count\r\n" + good)
                                        << "no column \"last_decided\"" << QStringList{} << QStringList{};
        QTest::newRow("missing title column")
            << QByteArray("name,language,code,count,last_decided\r\n" + good)
            << "line 1: the header has no column \"title\"" << QStringList{} << QStringList{};
        QTest::newRow("bad rows") << QByteArray(kCsvHeader + good +
                                                "Baker,en,7512,1,2024-03-01T10:00:00Z\r\n"
                                                "Baker,en,9112,0,2024-03-01T10:00:00Z\r\n"
                                                "Baker,en,9112,two,2024-03-01T10:00:00Z\r\n"
                                                "Baker,en,9112,1,yesterday\r\n"
                                                "  ,en,9112,1,2024-03-01T10:00:00Z\r\n"
                                                "Baker,fr,9112,1,2024-03-01T10:00:00Z\r\n"
                                                "Baker,en,9112\r\n")
                                  << ""
                                  << QStringList{"line 3: the code \"7512\" is not in the classification",
                                                 "line 4: the count \"0\" is not a positive whole number",
                                                 "line 5: the count \"two\" is not a positive whole number",
                                                 "line 6: the date \"yesterday\" is not an ISO 8601 time",
                                                 "line 7: the title is empty",
                                                 "line 8: the language \"fr\" is neither ar nor en",
                                                 "line 9: the row has no field for column \"count\""}
                                  << QStringList{"cook helper"};
        // Columns are found by header name in any order, an unknown column is ignored, and the
        // padded mixed-case title folds to "cook helper".
        QTest::newRow("extra column, edited by hand")
            << QByteArray("note,last_decided,count,code,language,title\r\nx,2024-03-01T10:00:00Z,1,9112,en,  COOK   "
                          "Helper\r\n")
            << "" << QStringList{} << QStringList{"cook helper"};
        // The legacy Arabic code page: سائق, in Windows-1256.
        QTest::newRow("Windows-1256") << QByteArray(kCsvHeader + "\xD3\xC7\xC6\xDE,ar,8322,1,2024-03-01T10:00:00Z\r\n")
                                      << "" << QStringList{} << QStringList{"سايق"};
        // Builds UTF-16 little-endian by hand: the FF FE mark, then each code unit low byte first;
        // this works because the header and the good row are ASCII.
        QByteArray utf16{"\xFF\xFE"};
        for (const QChar unit : QString::fromUtf8(kCsvHeader + good)) {
            utf16 += static_cast<char>(unit.unicode() & 0xFF);
            utf16 += static_cast<char>(unit.unicode() >> 8);
        }
        QTest::newRow("UTF-16 with its mark") << utf16 << "" << QStringList{} << QStringList{"cook helper"};
        // Without the mark the same bytes must be refused rather than guessed.
        QTest::newRow("UTF-16 without its mark")
            << utf16.mid(2) << "UTF-16 text without a byte-order mark" << QStringList{} << QStringList{};
        QTest::newRow("10 MB line") << QByteArray(kCsvHeader + good + "\"" + QByteArray(10 << 20, 'a') + "\",en\r\n")
                                    << "line 3:" << QStringList{} << QStringList{};
        QTest::newRow("bad quoting") << QByteArray(kCsvHeader + good + "\"Cook\"er,en,9112,1,2024-03-01T10:00:00Z\r\n")
                                     << "line 3:" << QStringList{} << QStringList{};
    }
    void importRefusesOrSkips() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, refusal);
        QFETCH(QStringList, badLines);
        QFETCH(QStringList, taken);
        const QString file = path("import.sqlite");
        QFile::remove(file);
        const auto memory = sampleMemory("import.sqlite");
        // Snapshot of the three sample entries, to tell imported entries from old ones and to
        // prove a refusal changed nothing.
        const std::vector<TMemoryEntry> before = memory->entries();
        const QString csv = path("import.csv");
        writeFile(csv, bytes);
        if (!refusal.isEmpty()) {
            try {
                memory->importCsv(csv, kKnownCodes);
                QFAIL("the file was taken");
            } catch (const ECodingMemoryError& error) {
                QVERIFY2(error.message().contains(refusal), qPrintable(error.message()));
                QVERIFY2(error.message().contains(csv), qPrintable(error.message()));
            }
            QCOMPARE(memory->entries(), before);
            return;
        }
        const TMemoryImport result = memory->importCsv(csv, kKnownCodes);
        QCOMPARE(result.badLines, badLines);
        QCOMPARE(result.added, taken.size());
        QStringList titles;
        // New titles are the entries not in the snapshot, in the order entries returns them.
        for (const TMemoryEntry& entry : memory->entries())
            if (!before.empty() && std::find(before.begin(), before.end(), entry) == before.end())
                titles.append(entry.title);
        QCOMPARE(titles, taken);
        // Imported rows only ever add entries here, so size grows by exactly the titles taken.
        QCOMPARE(memory->size(), static_cast<int>(before.size()) + taken.size());
    }

    void readOnlyFileLeftAsItWas() {
        QDir(path("ro")).removeRecursively();
        QDir().mkpath(path("ro"));
        const QString file = path("ro/memory.sqlite");
        // The returned memory is destroyed at the end of this statement, closing the file.
        sampleMemory("ro/memory.sqlite");
        const QStringList before = folderState(path("ro"));
        QCOMPARE(before.size(), 1); // closed: the log is folded back in
        {
            const auto memory = TCodingMemory::open(file, true);
            QVERIFY(memory->readOnly());
            QCOMPARE(memory->size(), 3);
            // Writes through a read-only memory throw instead of touching the file.
            QVERIFY_THROWS_EXCEPTION(ECodingMemoryError,
                                     memory->record(QStringLiteral("Cook"), QStringLiteral("9112")));
            QVERIFY_THROWS_EXCEPTION(ECodingMemoryError,
                                     memory->remove(QStringLiteral("cook"), QStringLiteral("9112")));
            // Even while the read-only memory is open, every file keeps its bytes and no new file
            // appears.
            QCOMPARE(folderState(path("ro")), before);
        }
        QCOMPARE(folderState(path("ro")), before);
        // While a program writes it, a reader sees what it has kept and adds no file.
        const auto writer = TCodingMemory::open(file, false);
        writer->record(QStringLiteral("Cook"), QStringLiteral("9112"));
        // (The shared-memory index is the writer's and the reader's meeting place: it changes.)
        const QStringList writing = QDir(path("ro")).entryList(QDir::Files | QDir::Hidden);
        const QByteArray bytes = fileBytes(file);
        // The reader sees the writer's Cook decision: 3 sample entries plus 1.
        QCOMPARE(TCodingMemory::open(file, true)->size(), 4);
        QCOMPARE(QDir(path("ro")).entryList(QDir::Files | QDir::Hidden), writing);
        // The reader leaves the main file's bytes as they were.
        QCOMPARE(fileBytes(file), bytes);
        // A memory that is not there is not made.
        QVERIFY_THROWS_EXCEPTION(ECodingMemoryError, TCodingMemory::open(path("ro/none.sqlite"), true));
        QCOMPARE(QDir(path("ro")).entryList(QDir::Files | QDir::Hidden), writing);
    }

    void readOnlyFolder() {
        const QString folder = path("locked");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        sampleMemory("locked/memory.sqlite");
        // The owner can list and enter the folder but not create or delete files in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        const auto restore =
            qScopeGuard([&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
        // A user who ignores permission bits, such as root, would make the refusals below
        // untestable, so the slot is skipped.
        if (QFileInfo(folder).isWritable() || ::access(qPrintable(folder), W_OK) == 0)
            QSKIP("this user writes into a folder without write permission (root)");
        const QStringList before = folderState(folder);
        // Reading still works from a folder that cannot be written.
        QCOMPARE(TCodingMemory::open(folder + "/memory.sqlite", true)->size(), 3);
        try {
            // Opening for writing must fail, and the message names the locked folder.
            TCodingMemory::open(folder + "/memory.sqlite", false);
            QFAIL("opened for writing");
        } catch (const ECodingMemoryError& error) {
            QVERIFY2(error.message().contains(folder), qPrintable(error.message()));
        }
        // A folder that does not exist cannot be made inside the locked one, so this open throws
        // too.
        QVERIFY_THROWS_EXCEPTION(ECodingMemoryError, TCodingMemory::open(folder + "/new/memory.sqlite", false));
        QCOMPARE(folderState(folder), before);
    }

    // An empty reason means only the file's path is required in the message.
    void damagedFilesRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QByteArray random(8192, '\0');
        // A fixed pattern of byte values from 0 to 250, the same on every run: position 0 gives
        // 13, position 1 gives 7932 % 251 = 151.
        for (qsizetype at = 0; at < random.size(); ++at)
            random[at] = static_cast<char>((at * 7919 + 13) % 251);
        QTest::newRow("random bytes") << random << "";
        {
            const QString file = path("whole.sqlite");
            QFile::remove(file);
            auto memory = TCodingMemory::open(file, false);
            // 2000 titles make the file large enough that halving it and overwriting bytes 8192 to
            // 12287 both hit its contents.
            for (int title = 0; title < 2000; ++title)
                memory->record(QStringLiteral("title %1").arg(title), QStringLiteral("9112"));
        }
        const QByteArray whole = fileBytes(path("whole.sqlite"));
        QTest::newRow("truncated") << whole.left(whole.size() / 2) << "damaged";
        QByteArray overwritten = whole;
        // Bytes 8192 to 12287 are replaced by the first 4096 pattern bytes, keeping the file's
        // size.
        overwritten.replace(8192, 4096, random.left(4096));
        QTest::newRow("a page overwritten") << overwritten << "";
        {
            sqlite3* other = nullptr;
            // A genuine SQLite database, but with a table that is not the memory's; dropping first
            // keeps the table single if the file is already there.
            sqlite3_open(QFile::encodeName(path("other.sqlite")).constData(), &other);
            sqlite3_exec(other, "drop table if exists occupation; create table occupation(code text)", nullptr, nullptr,
                         nullptr);
            sqlite3_close(other);
        }
        QTest::newRow("another database") << fileBytes(path("other.sqlite")) << "not a coding memory";
    }
    void damagedFilesRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString file = path("damaged.sqlite");
        // Both modes are tried, and the file is written anew before each so the first attempt
        // cannot change what the second sees.
        for (const bool readOnly : {true, false}) {
            QFile::remove(file);
            writeFile(file, bytes);
            try {
                TCodingMemory::open(file, readOnly);
                QFAIL(readOnly ? "opened for reading" : "opened for writing");
            } catch (const ECodingMemoryError& error) {
                QVERIFY2(error.message().contains(file) && error.message().contains(reason),
                         qPrintable(error.message()));
            }
            // The refused file must keep its bytes: opening must neither repair nor rewrite it.
            QCOMPARE(fileBytes(file), bytes);
        }
    }

    void twoProcessesWriting() {
        const QString file = path("shared.sqlite");
        QFile::remove(file);
        std::array<QProcess, 2> writers;
        for (QProcess& writer : writers)
            writer.start(QCoreApplication::applicationFilePath(), {kRecordArgument, file, QStringLiteral("500")});
        for (QProcess& writer : writers) {
            // Up to 120 seconds each; a non-zero exit code means the child caught a memory error.
            QVERIFY(writer.waitForFinished(120000));
            QCOMPARE(writer.exitCode(), 0);
        }
        const auto memory = TCodingMemory::open(file, true);
        QCOMPARE(memory->size(), 50);
        for (const TMemoryEntry& entry : memory->entries())
            QCOMPARE(entry.count, 2 * 500 / 50);
    }

    void killedWhileWriting() {
        const QString file = path("killed.sqlite");
        QFile::remove(file);
        QProcess writer;
        // The child writes a newline after each record returns, so lines counted are decisions it
        // has kept.
        writer.start(QCoreApplication::applicationFilePath(), {kRecordForeverArgument, file});
        qint64 kept = 0;
        QString output;
        // Reads until at least 300 decisions have been reported, so the kill lands during steady
        // writing.
        while (kept < 300) {
            QVERIFY(writer.waitForReadyRead(60000));
            output += QString::fromLatin1(writer.readAllStandardOutput());
            kept = output.count(u'\n');
        }
        ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
        QVERIFY(writer.waitForFinished(60000));
        // Lines written just before the kill are read after it has finished, so kept is final.
        output += QString::fromLatin1(writer.readAllStandardOutput());
        kept = output.count(u'\n');
        // The file must pass SQLite's integrity check despite the writer dying mid-write.
        QCOMPARE(integrityCheck(file), QStringLiteral("ok"));
        const auto memory = TCodingMemory::open(file, false);
        qint64 counted = 0;
        for (const TMemoryEntry& entry : memory->entries())
            counted += entry.count;
        // One more than reported is allowed: a decision can be kept after record returns but
        // before its newline is written, when the kill lands between the two.
        QVERIFY2(counted == kept || counted == kept + 1, qPrintable(QStringLiteral("%1 of %2").arg(counted).arg(kept)));
    }

    void applyMemory_data() {
        QTest::addColumn<TCodingResult>("result");
        QTest::addColumn<QStringList>("remembered"); // "code count"
        // Each expected line is the suggestion's code, or "-" when empty, its unit group, score
        // and decided count.
        QTest::addColumn<QStringList>("expected");   // "code unitGroup score decided"
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("decidedDifferently");
        TCodingResult coded;
        coded.status = TCodingResult::TStatus::Coded;
        // Three suggestions ordered by score; the third names only a unit group, with no
        // occupation code.
        coded.suggestions = {
            {"5223002", "5223", 60, "sales assistant"}, {"9112001", "9112", 30, "cleaner"}, {"", "8322", 10, "driver"}};
        const int isCoded = static_cast<int>(TCodingResult::TStatus::Coded);
        // The remembered code is the group 9112 itself, so that suggestion keeps score 30, loses
        // its occupation code, gains decided 4 and moves ahead of the higher-scored 5223002.
        QTest::newRow("remembered group the coder had: its suggestion moved first with the code")
            << coded << QStringList{"9112 4"} << QStringList{"- 9112 30 4", "5223002 5223 60 0", "- 8322 10 0"}
            << isCoded << false;
        // 5223001 takes the place of 5223002 in group 5223, keeping score 60 and gaining decided
        // 2; it was already first, so the order stays.
        QTest::newRow("remembered occupation replaces the coder's in its group")
            << coded << QStringList{"5223001 2"} << QStringList{"5223001 5223 60 2", "9112001 9112 30 0", "- 8322 10 0"}
            << isCoded << false;
        // Group 2512 has no suggestion, so one is added with score 0 and decided 5; 8322001 fills
        // the 8322 suggestion, which moves second; the untouched ones follow by score.
        QTest::newRow("a group the coder lacked, then another: decided differently")
            << coded << QStringList{"2512003 5", "8322001 1"}
            << QStringList{"2512003 2512 0 5", "8322001 8322 10 1", "5223002 5223 60 0", "9112001 9112 30 0"} << isCoded
            << true;
        // 7777001 is not in kKnownCodes, so its 9 decisions are ignored and only 9112 applies.
        QTest::newRow("a code no longer in the classification is left out")
            << coded << QStringList{"7777001 9", "9112 1"}
            << QStringList{"- 9112 30 1", "5223002 5223 60 0", "- 8322 10 0"} << isCoded << false;
        // In group 5223 the code with 3 decisions wins over the one with 1, and the split makes
        // decidedDifferently true.
        QTest::newRow("two occupations of one group: the more decided, decided differently")
            << coded << QStringList{"5223001 3", "5223002 1"}
            << QStringList{"5223001 5223 60 3", "9112001 9112 30 0", "- 8322 10 0"} << isCoded << true;
        QTest::newRow("nothing remembered")
            << coded << QStringList{} << QStringList{"5223002 5223 60 0", "9112001 9112 30 0", "- 8322 10 0"} << isCoded
            << false;
        TCodingResult none;
        // A default result with no suggestions becomes Coded by the memory alone, with score 0 and
        // decided 2.
        QTest::newRow("no suggestion: coded by the memory")
            << none << QStringList{"8322001 2"} << QStringList{"8322001 8322 0 2"} << isCoded << false;
        TCodingResult refused;
        refused.status = TCodingResult::TStatus::Refused;
        refused.reason = QStringLiteral("the title is empty");
        // A refused result keeps its status and gets no suggestion, whatever the memory holds.
        QTest::newRow("refused stays refused") << refused << QStringList{"8322001 2"} << QStringList{}
                                               << static_cast<int>(TCodingResult::TStatus::Refused) << false;
    }
    void applyMemory() {
        QFETCH(TCodingResult, result);
        QFETCH(QStringList, remembered);
        QFETCH(QStringList, expected);
        QFETCH(int, status);
        QFETCH(bool, decidedDifferently);
        std::vector<TMemoryEntry> entries;
        // Each "code count" line becomes an entry with a fixed title, English, and the current
        // time.
        for (const QString& line : remembered)
            entries.push_back({QStringLiteral("title"), QStringLiteral("en"), line.section(u' ', 0, 0),
                               line.section(u' ', 1).toInt(), QDateTime::currentDateTimeUtc()});
        ::applyMemory(result, entries, kKnownCodes);
        QStringList suggestions;
        for (const TCodeSuggestion& suggestion : result.suggestions)
            suggestions.append(
                QStringLiteral("%1 %2 %3 %4")
                    .arg(suggestion.code.isEmpty() ? QStringLiteral("-") : suggestion.code, suggestion.unitGroup)
                    .arg(suggestion.score)
                    .arg(suggestion.decided));
        QCOMPARE(suggestions, expected);
        QCOMPARE(static_cast<int>(result.status), status);
        QCOMPARE(result.decidedDifferently, decidedDifferently);
    }
};

// A child of twoProcessesWriting: 50 titles, each recorded count / 50 times.
int recordDecisions(const QString& file, int count) {
    try {
        const auto memory = TCodingMemory::open(file, false);
        for (int decision = 0; decision < count; ++decision)
            memory->record(QStringLiteral("title %1").arg(decision % 50), QStringLiteral("9112"));
        return 0;
    } catch (const ECodingMemoryError& error) {
        fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
}

// A child of killedWhileWriting: a line out for each decision kept, until killed.
int recordUntilKilled(const QString& file) {
    // No catch here: an error ends the child abnormally, and the parent then stops receiving lines
    // and fails its wait.
    const auto memory = TCodingMemory::open(file, false);
    for (int decision = 0;; ++decision) {
        // Cycles through 100 titles with code 9112.
        memory->record(QStringLiteral("title %1").arg(decision % 100), QStringLiteral("9112"));
        // The unbuffered write sends each line at once; output buffered in the process would be
        // lost at the kill and undercount kept decisions.
        if (::write(STDOUT_FILENO, "\n", 1) != 1)
            return 1;
    }
}

// A hand-written main lets the same binary act as the writing child when started with a hidden
// argument.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Only the exact argument count with the hidden argument selects a child; anything else runs
    // the tests.
    if (arguments.size() == 4 && arguments[1] == kRecordArgument)
        return recordDecisions(arguments[2], arguments[3].toInt());
    if (arguments.size() == 3 && arguments[1] == kRecordForeverArgument)
        return recordUntilKilled(arguments[2]);
    TestCodingMemory test;
    // argc and argv go to Qt Test, so its own command-line options still work.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_codingmemory.moc"
