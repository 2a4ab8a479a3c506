/*
 * Keeps the codes a person chose for job titles in an SQLite table, one row per title key and code
 * with its language, count of decisions and last time, opened either for writing in
 * write-ahead-log mode, with the table made on first use, or for reading only. A file for reading
 * that lacks the SQLite header is taken as this memory's CSV export and loaded into a database in
 * memory. TStatements holds the connection's prepared merge, lookup and has-code statements, and
 * the members that use the connection after opening take its mutex first, so steps from different
 * threads never interleave. Each write goes through the merge statement, which adds counts and
 * keeps the later date, and changes of several steps run in an immediate transaction that is
 * rolled back on failure. applyMemory puts a title's remembered codes first in the coder's result.
 */
#include "coder/tasks/UCodingMemory.h"

#include "coder/UTitleAnalyzer.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UTitleReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <limits>
#include <mutex>
#include <sqlite3.h>

namespace {

// checkMemory compares the file's user_version with this, while kCreateSchema writes the number 1
// itself, so the two must change together.
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 5000; // another program's decision takes milliseconds
// The 16-byte header every SQLite database starts with; the explicit size keeps the terminating
// NUL among the bytes isSqliteFile compares.
const QByteArray kSqliteMagic("SQLite format 3\0", 16);
// The export's columns in file order; TCsvColumn indexes this list and readCsv's column table, so
// both must keep the same order.
const QStringList kCsvColumns{QStringLiteral("title"), QStringLiteral("language"), QStringLiteral("code"),
                              QStringLiteral("count"), QStringLiteral("last_decided")};
enum TCsvColumn { ccTitle, ccLanguage, ccCode, ccCount, ccLastDecided };

// Keyed by title and code, so a title may hold several codes, one row each; the merge's on
// conflict clause depends on that key.
const char* const kCreateSchema = "create table decision("
                                  " title text not null,"
                                  " code text not null,"
                                  " language text not null,"
                                  " count integer not null,"
                                  " last_decided text not null," // ISO 8601, UTC: sorts as it reads
                                  " primary key (title, code)) without rowid;"
                                  "pragma user_version = 1;";
// A decision already kept for the title and code adds its count and keeps the later date.
const char* const kMerge = "insert into decision(title, code, language, count, last_decided) values (?, ?, ?, ?, ?)"
                           " on conflict(title, code) do update set"
                           " count = min(count + excluded.count, 2147483647),"
                           " last_decided = max(last_decided, excluded.last_decided)";
// Unfiltered and unordered: entries() appends its own where and order by, and its columns are in
// the order TStatement::entry() reads them.
const char* const kSelectEntries = "select title, language, code, count, last_decided from decision";

// Only "ar" and "en" are ever written, the two languages readCsv accepts back.
QString languageOf(const QString& title) {
    return TTitleAnalyzer::isArabic(title) ? QStringLiteral("ar") : QStringLiteral("en");
}

// Seconds are all a decision's time keeps, so that a CSV file gives back the same entries.
QString timeText(const QDateTime& time) { return time.toUTC().toString(Qt::ISODate); }

// Drops the milliseconds, so the stored time equals what timeText writes: 12:00:01.750 becomes
// 12:00:01.
QDateTime now() {
    const QDateTime time = QDateTime::currentDateTimeUtc();
    return time.addMSecs(-time.time().msec());
}

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// One prepared statement, reset and cleared for each use.
class TStatement {
public:
    // A failed prepare leaves its result code in fResult and no statement; prepared() reports it,
    // and -1 makes SQLite read the SQL up to its NUL.
    TStatement(sqlite3* connection, const char* sql) {
        sqlite3_stmt* prepared = nullptr;
        fResult = sqlite3_prepare_v2(connection, sql, -1, &prepared, nullptr);
        fStatement.reset(prepared);
    }
    bool prepared() const { return fResult == SQLITE_OK; }
    // Reset and clear first, so a statement stepped to its end, or left mid-rows, can be run
    // again; texts bind to parameters 1, 2, … in list order, and SQLITE_TRANSIENT makes SQLite
    // copy the bytes, since utf8 dies each loop.
    TStatement& bind(std::initializer_list<QString> texts) {
        sqlite3_reset(fStatement.get());
        sqlite3_clear_bindings(fStatement.get());
        int at = 0;
        for (const QString& text : texts) {
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_text(fStatement.get(), ++at, utf8.constData(), static_cast<int>(utf8.size()),
                              SQLITE_TRANSIENT);
        }
        return *this;
    }
    // True for a row, false at the end; fResult keeps an error.
    bool step() {
        fResult = sqlite3_step(fStatement.get());
        return fResult == SQLITE_ROW;
    }
    // SQLITE_OK counts as no failure, so a statement not yet stepped has not failed; ROW and DONE
    // are the normal outcomes of a step.
    bool failed() const { return fResult != SQLITE_ROW && fResult != SQLITE_DONE && fResult != SQLITE_OK; }
    // Reads by byte count rather than up to a NUL; a NULL column gives an empty string.
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(fStatement.get(), column)),
                                 sqlite3_column_bytes(fStatement.get(), column));
    }
    qint64 integer(int column) const { return sqlite3_column_int64(fStatement.get(), column); }
    bool isNull(int column) const { return sqlite3_column_type(fStatement.get(), column) == SQLITE_NULL; }
    // Columns in the order title, language, code, count, last_decided, which the select statements
    // keep; a count above the int range is clamped to its maximum.
    TMemoryEntry entry() const {
        return {text(0), text(1), text(2),
                static_cast<int>(std::min<qint64>(integer(3), std::numeric_limits<int>::max())),
                QDateTime::fromString(text(4), Qt::ISODate).toUTC()};
    }

private:
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> fStatement;
    int fResult = SQLITE_OK;
};

// The rows of a memory's CSV file, each re-keyed; bad rows named in badLines. Raises when
// the file cannot be read or lacks a column. knownCodes null: any code is taken.
std::vector<TMemoryEntry> readCsv(const QString& path, const QSet<QString>* knownCodes, QStringList& badLines) {
    TTitleReader reader(path, kCsvColumns[ccTitle]);
    reader.setStrict(true);
    reader.setLegacyWithoutMark(true);
    reader.setRegularFileOnly(true);
    // The header index of each TCsvColumn, filled when the first data row arrives.
    std::array<qsizetype, ccLastDecided + 1> columns{};
    std::vector<TMemoryEntry> rows;
    QString missing;
    // Returns why a row is left out, or an empty string once its entry has been added to rows; the
    // checks run in order, so "0" as count is refused as not a positive whole number only after
    // title, language and code have passed.
    const auto why = [&](const QString& title, const QString& problem, const QStringList& fields) -> QString {
        if (!problem.isEmpty())
            return problem;
        // A row with fewer fields than the highest column index needs is refused before any field
        // is read.
        for (size_t column = 0; column < columns.size(); ++column)
            if (columns[column] >= fields.size())
                return QStringLiteral("the row has no field for column \"%1\"")
                    .arg(kCsvColumns[static_cast<qsizetype>(column)]);
        TMemoryEntry entry;
        // Re-keyed here, so a title written otherwise in the file still matches the keys lookup()
        // uses.
        entry.title = TCodingMemory::key(title);
        entry.language = fields[columns[ccLanguage]].trimmed();
        entry.code = fields[columns[ccCode]].trimmed();
        bool isNumber = false;
        entry.count = fields[columns[ccCount]].trimmed().toInt(&isNumber);
        entry.lastDecided = QDateTime::fromString(fields[columns[ccLastDecided]].trimmed(), Qt::ISODate).toUTC();
        if (entry.title.isEmpty())
            return QStringLiteral("the title is empty");
        if (entry.language != u"ar" && entry.language != u"en")
            return QStringLiteral("the language \"%1\" is neither ar nor en").arg(entry.language);
        if (knownCodes && !knownCodes->contains(entry.code))
            return QStringLiteral("the code \"%1\" is not in the classification").arg(entry.code);
        if (!isNumber || entry.count <= 0)
            return QStringLiteral("the count \"%1\" is not a positive whole number").arg(fields[columns[ccCount]]);
        if (!entry.lastDecided.isValid())
            return QStringLiteral("the date \"%1\" is not an ISO 8601 time").arg(fields[columns[ccLastDecided]]);
        // Drops milliseconds as now() does, so an imported time compares equal to one kept.
        entry.lastDecided = entry.lastDecided.addMSecs(-entry.lastDecided.time().msec());
        rows.push_back(std::move(entry));
        return {};
    };
    const bool read =
        reader.read([&](qint64 row, const QString& title, const QString& problem, const QStringList& fields) {
            // Row 1 is the first data row, when the reader has the header; a missing column stops
            // the read at once.
            if (row == 1) {
                for (size_t column = 0; column < columns.size(); ++column) {
                    columns[column] = reader.header().indexOf(kCsvColumns[static_cast<qsizetype>(column)]);
                    if (columns[column] < 0)
                        missing = kCsvColumns[static_cast<qsizetype>(column)];
                }
                if (!missing.isEmpty())
                    return reader.stop();
            }
            const QString reason = why(title, problem, fields);
            if (!reason.isEmpty()) // the header is line 1
                badLines.append(QStringLiteral("line %1: %2").arg(row + 1).arg(reason));
        });
    if (!read)
        throw ECodingMemoryError(reader.error());
    // A file with only a header never calls the visitor, so the columns are checked again here.
    for (const QString& column : kCsvColumns) // also for a file of no rows
        if (!reader.header().contains(column))
            missing = column;
    if (!missing.isEmpty())
        throw ECodingMemoryError(QStringLiteral("%1: the header has no column \"%2\"").arg(path, missing));
    return rows;
}

} // namespace

namespace {

QString engineError(sqlite3* connection) { return QString::fromUtf8(sqlite3_errmsg(connection)); }

// Runs statements that return nothing worth reading; false on an error.
bool execute(sqlite3* connection, const char* sql) {
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The first column of a query's first row as text, empty when there is none.
QString firstValue(sqlite3* connection, const char* sql, bool& ok) {
    // ok is false when the query cannot be prepared or its step fails; a query that returns no row
    // gives an empty string with ok true.
    TStatement statement(connection, sql);
    ok = statement.prepared();
    if (!ok)
        return {};
    const bool row = statement.step();
    ok = !statement.failed();
    return row ? statement.text(0) : QString();
}

[[noreturn]] void cannotOpen(const QString& path, const QString& reason) {
    throw ECodingMemoryError(QStringLiteral("The coding memory \"%1\" cannot be opened: %2").arg(path, reason));
}

struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
};
using TConnection = std::unique_ptr<sqlite3, ConnectionCloser>;

// NOMUTEX: the connection does no locking of its own, which TStatements' mutex makes up for; the
// handle is owned before the result is checked, so it is closed when cannotOpen throws.
TConnection connect(const QString& path, const QByteArray& name, int flags) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(name.constData(), &opened, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    TConnection connection(opened);
    if (result != SQLITE_OK)
        cannotOpen(path, opened ? engineError(opened) : QStringLiteral("out of memory"));
    // A lock held by another program is waited on for up to kBusyTimeoutMs before a statement
    // fails as busy.
    sqlite3_busy_timeout(opened, kBusyTimeoutMs);
    return connection;
}

// Refuses a damaged file and an SQLite file that is not a memory; true for a file with no
// tables yet, which a writable open makes into one.
bool checkMemory(sqlite3* connection, const QString& path) {
    bool ok = false;
    // An intact file gives the single row "ok"; otherwise the first problem found is quoted.
    const QString check = firstValue(connection, "pragma quick_check", ok);
    if (!ok || check != u"ok")
        cannotOpen(path, ok ? QStringLiteral("the file is damaged (%1)").arg(check) : engineError(connection));
    // In one statement, so one snapshot: another program may be making the file a memory
    // meanwhile, and its tables without its version would read as another kind of file.
    const QStringList found =
        firstValue(connection,
                   "select user_version || ' ' || (select count(*) from sqlite_master) || ' ' ||"
                   " (select count(*) from sqlite_master where type = 'table' and name = 'decision')"
                   " from pragma_user_version",
                   ok)
            .split(u' ');
    if (!ok || found.size() != 3)
        cannotOpen(path, engineError(connection));
    const QString& version = found[0];
    // Version 0 with no schema objects at all: a new or empty file.
    if (version == u"0" && found[1] == u"0")
        return true;
    // Anything else must be version 1 with the decision table: an SQLite file of version 0 that
    // has tables is refused here.
    if (version != QString::number(kSchemaVersion) || found[2] != u"1")
        cannotOpen(path, QStringLiteral("it is not a coding memory of this version of the program"));
    return false;
}

// Where the folder cannot be written, or no program is writing the memory (no log beside
// it), the file is read as unchangeable: the engine then makes no -wal or -shm file.
QByteArray readOnlyUri(const QString& path) {
    const QFileInfo file(path);
    QUrl uri = QUrl::fromLocalFile(file.absoluteFilePath());
    // The engine writes no URI parameters for a path itself; toEncoded percent-encodes the
    // absolute path, so odd characters in a folder name survive.
    const bool logBeside = QFileInfo::exists(path + QStringLiteral("-wal"));
    const bool immutable = !logBeside || !QFileInfo(file.absolutePath()).isWritable();
    uri.setQuery(immutable ? QStringLiteral("mode=ro&immutable=1") : QStringLiteral("mode=ro"));
    return uri.toEncoded();
}

// False also for a file that cannot be opened or is shorter than the header; open then reads it as
// CSV, where readCsv raises the reader's error.
bool isSqliteFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kSqliteMagic.size()) == kSqliteMagic;
}

} // namespace

// The connection's statements, and the lock that makes each member's use of it whole.
class TCodingMemory::TStatements {
public:
    // Statements are prepared once with the connection; fHasCode's numbered parameters take the
    // title as ?1 and the code as ?2, the order compare() binds them.
    explicit TStatements(sqlite3* connection)
        : fMerge(connection, kMerge),
          fLookup(connection, "select title, language, code, count, last_decided from decision where title = ?"
                              " order by count desc, last_decided desc, code"),
          // null: the title is new; 1: it has the code; 0: it has others only
          fHasCode(connection, "select max(code = ?2) from decision where title = ?1") {}

    // Counts how each entry meets what the memory holds before any is merged.
    bool compare(const std::vector<TMemoryEntry>& entries, TMemoryImport& counts) {
        for (const TMemoryEntry& entry : entries) {
            const bool row = fHasCode.bind({entry.title, entry.code}).step();
            if (fHasCode.failed())
                return false;
            // Each entry counts as added when the title is new, agreed when it already has the
            // code, conflicting when it has other codes only; since all are compared before any
            // merge, two file rows with the same new title and code both count as added.
            ++(!row || fHasCode.isNull(0) ? counts.added : fHasCode.integer(0) ? counts.agreed : counts.conflicting);
        }
        return true;
    }
    bool merge(const std::vector<TMemoryEntry>& entries) {
        // Stops at the first entry that fails; the callers run it inside a transaction they roll
        // back, except record(), whose single statement commits by itself.
        for (const TMemoryEntry& entry : entries) {
            fMerge
                .bind({entry.title, entry.code, entry.language, QString::number(entry.count),
                       timeText(entry.lastDecided)})
                .step();
            if (fMerge.failed())
                return false;
        }
        return true;
    }
    // Most decided first, then the latest, then by code; ok is false on a failed step, with the
    // rows read before it kept.
    std::vector<TMemoryEntry> lookup(const QString& titleKey, bool& ok) {
        std::vector<TMemoryEntry> found;
        fLookup.bind({titleKey});
        while (fLookup.step())
            found.push_back(fLookup.entry());
        ok = !fLookup.failed();
        return found;
    }

    // Held for the whole use of a statement, from bind to last step.
    std::mutex lock;

private:
    TStatement fMerge;
    TStatement fLookup;
    TStatement fHasCode;
};

// A folder under the platform's shared data location; open() makes it when opening for writing.
QString TCodingMemory::defaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/velmora/memory.sqlite");
}

std::unique_ptr<TCodingMemory> TCodingMemory::open(const QString& path, bool readOnly) {
    const QFileInfo file(path);
    // A path that names a folder is refused in either mode.
    if (file.exists() && !file.isFile())
        cannotOpen(path, QStringLiteral("it is not a file"));
    TConnection connection;
    if (readOnly) {
        if (!file.exists())
            cannotOpen(path, QStringLiteral("there is no such file"));
        // Not an SQLite file: read as a CSV export into a database in memory, bad rows left out
        // without a word, and marked read-only so writes refuse.
        if (!isSqliteFile(path)) {
            connection = connect(path, ":memory:", SQLITE_OPEN_READWRITE);
            if (!execute(connection.get(), kCreateSchema))
                cannotOpen(path, engineError(connection.get()));
            QStringList badLines; // a file to read from, not to check: its bad rows are left out
            const std::vector<TMemoryEntry> rows = readCsv(path, nullptr, badLines);
            std::unique_ptr<TCodingMemory> memory(new TCodingMemory(connection.release(), true, path));
            if (!(execute(memory->fConnection, "begin") && memory->fStatements->merge(rows) &&
                  execute(memory->fConnection, "commit")))
                cannotOpen(path, engineError(memory->fConnection));
            return memory;
        }
        connection = connect(path, readOnlyUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        // true means an empty SQLite file, which opening for reading cannot make into a memory.
        if (checkMemory(connection.get(), path))
            cannotOpen(path, QStringLiteral("it is empty, not a coding memory"));
        return std::unique_ptr<TCodingMemory>(new TCodingMemory(connection.release(), true, path));
    }
    if (!QDir().mkpath(file.absolutePath()))
        cannotOpen(path, QStringLiteral("its folder cannot be made"));
    connection = connect(path, QFile::encodeName(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // 1 when the engine fell back to reading only although writing was asked, as for a file
    // without write permission.
    if (sqlite3_db_readonly(connection.get(), "main") == 1)
        cannotOpen(path, QStringLiteral("the file cannot be written"));
    const bool isNew = checkMemory(connection.get(), path);
    bool ok = false;
    const QString mode = firstValue(connection.get(), "pragma journal_mode = wal", ok);
    if (!ok || mode != u"wal")
        cannotOpen(path, ok ? QStringLiteral("its folder does not allow a write-ahead log beside it")
                            : engineError(connection.get()));
    // Two programs may find the file new at once: the second finds it made once it has the lock.
    if (isNew && !(execute(connection.get(), "begin immediate") &&
                   (firstValue(connection.get(), "select count(*) from sqlite_master", ok) != u"0" ||
                    execute(connection.get(), kCreateSchema)) &&
                   execute(connection.get(), "commit")))
        cannotOpen(path, engineError(connection.get()));
    return std::unique_ptr<TCodingMemory>(new TCodingMemory(connection.release(), false, path));
}

// Takes the connection for its lifetime and prepares the statements at once.
TCodingMemory::TCodingMemory(sqlite3* connection, bool readOnly, QString path)
    : fConnection(connection), fReadOnly(readOnly), fPath(std::move(path)),
      fStatements(std::make_unique<TStatements>(connection)) {}

TCodingMemory::~TCodingMemory() {
    // Statements go first: a connection with unfinalized statements does not close.
    fStatements.reset();
    sqlite3_close(fConnection);
}

// Runs of whitespace, line breaks included, become one space before the analyzer normalizes: "
// Nurse\n Aide " is normalized as "Nurse Aide".
QString TCodingMemory::key(const QString& title) { return TTitleAnalyzer::normalize(title.simplified()); }

bool TCodingMemory::readOnly() const { return fReadOnly; }

namespace {

[[noreturn]] void cannotWrite(const QString& path, const QString& reason) {
    throw ECodingMemoryError(QStringLiteral("The coding memory \"%1\" could not be written: %2").arg(path, reason));
}

[[noreturn]] void cannotRead(const QString& path, const QString& reason) {
    throw ECodingMemoryError(QStringLiteral("The coding memory \"%1\" could not be read: %2").arg(path, reason));
}

} // namespace

void TCodingMemory::record(const QString& title, const QString& code) {
    if (fReadOnly)
        cannotWrite(fPath, QStringLiteral("it is open for reading only"));
    // The language comes from the title as typed, the key from its normalized text; a count of 1
    // adds one decision to an entry already kept.
    const TMemoryEntry decision{key(title), languageOf(title), code, 1, now()};
    std::lock_guard lock(fStatements->lock);
    // One statement outside a transaction: its own, committed at once.
    if (!fStatements->merge({decision}))
        cannotWrite(fPath, engineError(fConnection));
}

std::vector<TMemoryEntry> TCodingMemory::lookup(const QString& title) const {
    std::lock_guard lock(fStatements->lock);
    bool ok = false;
    std::vector<TMemoryEntry> found = fStatements->lookup(key(title), ok);
    if (!ok)
        cannotRead(fPath, engineError(fConnection));
    return found;
}

std::vector<TMemoryEntry> TCodingMemory::entries(const QString& filter) const {
    std::lock_guard lock(fStatements->lock);
    // Prepared on each call since its text differs from the cached ones; the filter is matched
    // within the title key as a key and within the code as typed, trimmed.
    const QByteArray sql = QByteArray(kSelectEntries) + " where instr(title, ?) or instr(code, ?)"
                                                        " order by title, count desc, code";
    TStatement query(fConnection, sql.constData());
    std::vector<TMemoryEntry> found;
    query.bind({key(filter), filter.trimmed()});
    while (query.step())
        found.push_back(query.entry());
    if (query.failed())
        cannotRead(fPath, engineError(fConnection));
    return found;
}

// Counts entries, one per title and code, not the decisions their counts add up to.
int TCodingMemory::size() const {
    std::lock_guard lock(fStatements->lock);
    bool ok = false;
    const int count = firstValue(fConnection, "select count(*) from decision", ok).toInt();
    if (!ok)
        cannotRead(fPath, engineError(fConnection));
    return count;
}

// Takes a key, not a title, and removes the entry whatever its count; an entry that is not there
// is no error.
void TCodingMemory::remove(const QString& titleKey, const QString& code) {
    if (fReadOnly)
        cannotWrite(fPath, QStringLiteral("it is open for reading only"));
    std::lock_guard lock(fStatements->lock);
    TStatement statement(fConnection, "delete from decision where title = ? and code = ?");
    statement.bind({titleKey, code}).step();
    if (statement.failed())
        cannotWrite(fPath, engineError(fConnection));
}

void TCodingMemory::forget(const QString& title, const QString& code) {
    if (fReadOnly)
        cannotWrite(fPath, QStringLiteral("it is open for reading only"));
    std::lock_guard lock(fStatements->lock);
    // One decision fewer, and an entry decided no more goes, in one transaction.
    TStatement fewer(fConnection, "update decision set count = count - 1 where title = ? and code = ?");
    TStatement gone(fConnection, "delete from decision where title = ? and code = ? and count <= 0");
    const QString titleKey = key(title);
    const auto stepped = [](TStatement& statement) {
        statement.step();
        return !statement.failed();
    };
    // A title or code not kept changes nothing and commits; on any failure the engine's message is
    // taken before the rollback can replace it.
    if (!(execute(fConnection, "begin immediate") && stepped(fewer.bind({titleKey, code})) &&
          stepped(gone.bind({titleKey, code})) && execute(fConnection, "commit"))) {
        const QString reason = engineError(fConnection);
        execute(fConnection, "rollback");
        cannotWrite(fPath, reason);
    }
}

void TCodingMemory::changeCode(const QString& titleKey, const QString& from, const QString& to) {
    if (fReadOnly)
        cannotWrite(fPath, QStringLiteral("it is open for reading only"));
    // Returning here matters: merging an entry into itself doubles its count, and the removal
    // after it would then delete it.
    if (from == to)
        return;
    std::lock_guard lock(fStatements->lock);
    bool ok = false;
    // Only the entry with the old code moves; merging adds its count to any entry already under
    // the new one, keeping the later date: counts 3 and 2 become 5.
    std::vector<TMemoryEntry> moved = fStatements->lookup(titleKey, ok);
    std::erase_if(moved, [&](const TMemoryEntry& entry) { return entry.code != from; });
    for (TMemoryEntry& entry : moved)
        entry.code = to;
    TStatement removal(fConnection, "delete from decision where title = ? and code = ?");
    if (!(ok && execute(fConnection, "begin immediate") && fStatements->merge(moved) &&
          (removal.bind({titleKey, from}).step(), !removal.failed()) && execute(fConnection, "commit"))) {
        const QString reason = engineError(fConnection);
        execute(fConnection, "rollback");
        cannotWrite(fPath, reason);
    }
}

void TCodingMemory::exportCsv(const QString& path) const {
    // All entries are read under the lock first, and the file is written after it is released;
    // writeCsvFile answers an error text, empty on success.
    const std::vector<TMemoryEntry> all = entries();
    const QString error = writeCsvFile(path, kCsvColumns, static_cast<qint64>(all.size()), [&](qint64 row) {
        const TMemoryEntry& entry = all[static_cast<size_t>(row)];
        return QStringList{entry.title, entry.language, entry.code, QString::number(entry.count),
                           timeText(entry.lastDecided)};
    });
    if (!error.isEmpty())
        throw ECodingMemoryError(error);
}

TMemoryImport TCodingMemory::importCsv(const QString& path, const QSet<QString>& knownCodes) {
    if (fReadOnly)
        cannotWrite(fPath, QStringLiteral("it is open for reading only"));
    TMemoryImport counts;
    // Codes outside the classification become bad lines here; an unreadable file raises before the
    // lock is taken or anything is written.
    const std::vector<TMemoryEntry> rows = readCsv(path, &knownCodes, counts.badLines);
    std::lock_guard lock(fStatements->lock);
    // Compared and merged in one immediate transaction: either every good row is merged or none.
    if (!(execute(fConnection, "begin immediate") && fStatements->compare(rows, counts) && fStatements->merge(rows) &&
          execute(fConnection, "commit"))) {
        const QString reason = engineError(fConnection);
        execute(fConnection, "rollback");
        cannotWrite(fPath, reason);
    }
    return counts;
}

void applyMemory(TCodingResult& result, const std::vector<TMemoryEntry>& remembered, const QSet<QString>& knownCodes) {
    // A refused title keeps its refusal, remembered codes or not.
    if (result.status == TCodingResult::TStatus::Refused)
        return;
    std::vector<TCodeSuggestion> first;
    int known = 0;
    // Taken in the order given, which lookup() makes most decided first.
    for (const TMemoryEntry& entry : remembered) {
        if (!knownCodes.contains(entry.code))
            continue;
        ++known;
        // The first four characters of a code name its unit group, as the coder's suggestions have
        // it.
        const QString unitGroup = entry.code.left(4);
        const auto sameGroup = [&](const TCodeSuggestion& suggestion) { return suggestion.unitGroup == unitGroup; };
        // A later code of the same group adds no suggestion but still counts in known.
        if (std::any_of(first.begin(), first.end(), sameGroup))
            continue; // a more decided occupation of the group is already first
        TCodeSuggestion suggestion;
        suggestion.unitGroup = unitGroup;
        // The coder's suggestion for the group moves to the front with what it found, rather than
        // showing the group twice.
        const auto coders = std::find_if(result.suggestions.begin(), result.suggestions.end(), sameGroup);
        if (coders != result.suggestions.end()) {
            suggestion = *coders;
            result.suggestions.erase(coders);
        }
        // Only a code longer than its four-character group is kept: a four-character code leaves
        // the suggestion's code empty.
        suggestion.code = entry.code.size() > unitGroup.size() ? entry.code : QString();
        suggestion.decided = entry.count;
        first.push_back(std::move(suggestion));
    }
    if (first.empty())
        return;
    // Two known remembered codes make it true even within one group, where only one suggestion
    // comes first.
    result.decidedDifferently = known > 1;
    result.suggestions.insert(result.suggestions.begin(), first.begin(), first.end());
    // Coded even when the coder itself found nothing, since the memory supplied the suggestions.
    result.status = TCodingResult::TStatus::Coded;
}
