#include "classification/USQLiteDatabase.h"

#include "platform/UConvert.h"
#include "platform/URegularFile.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <array>
#include <sqlite3.h>

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

const QString kCouldNotPrepare = QStringLiteral("Could not prepare SQL statement");
const QString kErrorExecuting = QStringLiteral("Error executing SQL");
const QString kCouldNotRetrieve = QStringLiteral("Could not retrieve data");
const QString kTooLarge = QStringLiteral("The result is too large: its texts exceed 4 GiB");
// The texts of a result are addressed by 32-bit offsets.
constexpr std::size_t kMaxTexts = 0xFFFFFFFF;

// The engine's error, read while the connection still holds it.
ESQLiteException statementError(sqlite3* db, const QString& firstText, const QString& sql) {
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_OK)
        return ESQLiteException(firstText);
    return ESQLiteException(
        QStringLiteral("%1.\rError [%2]: %3.\r\"%4\": %5")
            .arg(firstText)
            .arg(code)
            .arg(QString::fromUtf8(sqlite3_errstr(code)), sql, QString::fromUtf8(sqlite3_errmsg(db))),
        code);
}

[[noreturn]] void cannotOpen(const QString& fileName, const QString& reason, int resultCode) {
    throw ESQLiteException(QStringLiteral("Failed to open database \"%1\" : %2").arg(fileName, reason), resultCode);
}

// True when the file's header marks it as a database in write-ahead-log mode (the file
// format's read and write versions are both 2). A path that names something other than
// a regular file is refused here, before the engine could block on opening a FIFO.
bool inWalMode(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return false;
    try {
        TRegularFile file(fileName);
        const QByteArray header = file.read(20);
        return header.size() == 20 && header[18] == 2 && header[19] == 2;
    } catch (const EFOpenError& error) {
        cannotOpen(fileName, error.Message(), SQLITE_CANTOPEN);
    }
}

// The URI that opens the file for reading only and never lets the engine create a file.
//  - mode=ro: the connection never writes the database and never creates it, so a missing
//    file fails instead of turning into an empty database.
//  - immutable=1: the engine takes the file as unchangeable for the whole connection: no
//    locks and no journal, -wal or -shm file, opened or made. It is needed where the folder
//    is not writable, since a WAL database cannot be read there otherwise, and for a WAL
//    database anywhere, since a read-only connection makes -wal and -shm beside it and
//    leaves them there. The price: changes another program makes meanwhile go unseen, and
//    a WAL file already there is not read.
// The path is made absolute and percent-encoded, so '?', '#' and '%' in a file name stay
// part of the name.
QByteArray readOnlyUri(const QString& fileName) {
    const QFileInfo file(fileName);
    QUrl uri = QUrl::fromLocalFile(file.absoluteFilePath());
    const bool walMode = inWalMode(fileName); // first: it refuses what is no regular file
    const bool immutable = walMode || !QFileInfo(file.absolutePath()).isWritable();
    uri.setQuery(immutable ? QStringLiteral("mode=ro&immutable=1") : QStringLiteral("mode=ro"));
    return uri.toEncoded();
}

bool isBusy(int resultCode) {
    const int primary = resultCode & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

EFieldNotFound::EFieldNotFound(const QString& fieldName)
    : ESQLiteException(QStringLiteral("Field not found in dataset: ") + fieldName), fFieldName(fieldName) {}

TSQLiteTable::TSQLiteTable(QStringList columnNames, std::shared_ptr<TTextBlock> texts,
                           std::unique_ptr<TTextBlock> values)
    : fColumnNames(std::move(columnNames)), fTexts(std::move(texts)), fValues(std::move(values)) {}

int TSQLiteTable::RowCount() const {
    return fColumnNames.isEmpty()
               ? 0
               : static_cast<int>(fValues->size() / sizeof(TTextSlice) / static_cast<std::size_t>(fColumnNames.size()));
}

int TSQLiteTable::FieldIndex(const QString& fieldName) const {
    for (qsizetype i = 0; i < fColumnNames.size(); ++i)
        if (fColumnNames.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw EFieldNotFound(fieldName);
}

QString TSQLiteTable::FieldAsString(int field) const { return QString::fromUtf8(FieldAsUtf8(field)); }

QByteArrayView TSQLiteTable::FieldAsUtf8(int field) const {
    const QUtf8StringView text = fTexts->text(FieldSlice(field));
    return {text.data(), text.size()};
}

std::int32_t TSQLiteTable::FieldAsInteger(int field) const {
    const QByteArrayView bytes = FieldAsUtf8(field);
    std::array<char16_t, 24> units{};
    const auto ascii = [](char byte) { return static_cast<unsigned char>(byte) < 0x80; };
    if (static_cast<size_t>(bytes.size()) > units.size() || !std::all_of(bytes.begin(), bytes.end(), ascii))
        return StrToInt(FieldAsString(field));
    // ASCII reads the same in UTF-16 unit by unit: no QString is made for the digits.
    std::copy(bytes.begin(), bytes.end(), units.begin());
    return StrToInt(QString::fromRawData(reinterpret_cast<const QChar*>(units.data()), bytes.size()));
}

TTextSlice TSQLiteTable::FieldSlice(int field) const {
    Q_ASSERT(!Eof() && field >= 0 && field < ColumnCount());
    return values()[static_cast<size_t>(fRow) * static_cast<size_t>(ColumnCount()) + static_cast<size_t>(field)];
}

namespace {

// The engine's memory statistics, which nothing here reads, put one lock around every
// allocation of every connection: two threads coding titles on their own connections
// would queue on it. They can only be switched off before the engine starts, which the
// first database opened comes before; later calls change nothing.
void switchOffMemoryStatistics() {
    [[maybe_unused]] static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

} // namespace

TSQLiteDatabase::TSQLiteDatabase(const QString& FileName) {
    switchOffMemoryStatistics();
    // No mutex of the engine's own: fLock already serializes every use of the connection,
    // and the engine's would be taken again for each value read.
    const int result = sqlite3_open_v2(readOnlyUri(FileName).constData(), &fDB,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (result == SQLITE_OK) {
        // Sorts stay in memory: past the page cache (2 MiB) the engine would spill a read in
        // code order to temporary files, a quarter of a gigabyte at 100,000 entries, at
        // every start, for a program that only reads.
        sqlite3_exec(fDB, "pragma temp_store = memory", nullptr, nullptr, nullptr);
        return;
    }
    const QString reason = fDB ? QString::fromUtf8(sqlite3_errmsg(fDB)) : QStringLiteral("unknown error");
    sqlite3_close(fDB);
    cannotOpen(FileName, reason, result);
}

TSQLiteDatabase::~TSQLiteDatabase() { sqlite3_close(fDB); }

bool TSQLiteDatabase::TableExists(const QString& TableName) {
    const auto table =
        GetTable(QStringLiteral("select [sql] from sqlite_master where [type] = 'table' and lower(name) = ? "),
                 {TableName.toLower()});
    return !table->Eof();
}

std::unique_ptr<TSQLiteTable> TSQLiteDatabase::GetTable(const QString& SQL, const QStringList& values) {
    const QByteArray text = SQL.toUtf8();
    std::lock_guard lock(fLock);

    sqlite3_stmt* prepared = nullptr;
    const int prepareResult =
        sqlite3_prepare_v2(fDB, text.constData(), static_cast<int>(text.size()), &prepared, nullptr);
    TStatement statement(prepared);
    if (isBusy(prepareResult))
        throw ESQLiteException(kCouldNotPrepare, prepareResult);
    if (prepareResult != SQLITE_OK || !statement)
        throw statementError(fDB, kErrorExecuting, SQL);

    for (qsizetype i = 0; i < values.size(); ++i) {
        const QByteArray value = values.at(i).toUtf8();
        if (sqlite3_bind_text(statement.get(), static_cast<int>(i + 1), value.constData(),
                              static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            throw statementError(fDB, kErrorExecuting, SQL);
    }

    QStringList columnNames;
    auto texts = std::make_shared<TTextBlock>();
    auto slices = std::make_unique<TTextBlock>();
    for (;;) {
        const int stepResult = sqlite3_step(statement.get());
        if (stepResult == SQLITE_DONE)
            break;
        if (isBusy(stepResult))
            throw ESQLiteException(kCouldNotPrepare, stepResult);
        if (stepResult != SQLITE_ROW) {
            sqlite3_reset(statement.get());
            throw statementError(fDB, kCouldNotRetrieve, SQL);
        }
        const int columnCount = sqlite3_column_count(statement.get());
        if (columnNames.isEmpty())
            for (int column = 0; column < columnCount; ++column)
                columnNames.append(QString::fromUtf8(sqlite3_column_name(statement.get(), column)));
        for (int column = 0; column < columnCount; ++column) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), column));
            const int length = value ? sqlite3_column_bytes(statement.get(), column) : 0;
            if (texts->size() + static_cast<std::size_t>(length) > kMaxTexts)
                throw ESQLiteException(kTooLarge);
            const TTextSlice slice{static_cast<std::uint32_t>(texts->size()), static_cast<std::uint32_t>(length)};
            slices->append(&slice, sizeof slice);
            texts->append(value, static_cast<std::size_t>(length));
        }
    }
    texts->fit(); // the block may stay as long as the records that share it
    return std::make_unique<TSQLiteTable>(std::move(columnNames), std::move(texts), std::move(slices));
}
