#include "classification/USQLiteDatabase.h"

#include <sqlite3.h>

namespace {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using TStatement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

const QString kCouldNotPrepare = QStringLiteral("Could not prepare SQL statement");
const QString kErrorExecuting = QStringLiteral("Error executing SQL");
const QString kCouldNotRetrieve = QStringLiteral("Could not retrieve data");

// The engine's error, read while the connection still holds it.
ESQLiteException statementError(sqlite3* db, const QString& firstText, const QString& sql) {
    const int code = sqlite3_errcode(db);
    if (code == SQLITE_OK)
        return ESQLiteException(firstText);
    return ESQLiteException(
        QStringLiteral("%1.\rError [%2]: %3.\r\"%4\": %5")
            .arg(firstText)
            .arg(code)
            .arg(QString::fromUtf8(sqlite3_errstr(code)), sql, QString::fromUtf8(sqlite3_errmsg(db))));
}

bool isBusy(int resultCode) {
    const int primary = resultCode & 0xFF;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

} // namespace

TSQLiteTable::TSQLiteTable(QStringList columnNames, std::vector<QString> values)
    : fColumnNames(std::move(columnNames)), fValues(std::move(values)) {}

int TSQLiteTable::RowCount() const {
    return fColumnNames.isEmpty() ? 0 : static_cast<int>(fValues.size() / fColumnNames.size());
}

int TSQLiteTable::FieldIndex(const QString& fieldName) const {
    for (qsizetype i = 0; i < fColumnNames.size(); ++i)
        if (fColumnNames.at(i).compare(fieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw ESQLiteException(QStringLiteral("Field not found in dataset: ") + fieldName);
}

QString TSQLiteTable::FieldAsString(int field) const {
    Q_ASSERT(!Eof() && field >= 0 && field < ColumnCount());
    return fValues[static_cast<size_t>(fRow) * static_cast<size_t>(ColumnCount()) + static_cast<size_t>(field)];
}

TSQLiteDatabase::TSQLiteDatabase(const QString& FileName) {
    // Read-only: a program that only reads leaves no empty database where none was.
    const int result = sqlite3_open_v2(FileName.toUtf8().constData(), &fDB, SQLITE_OPEN_READONLY, nullptr);
    if (result == SQLITE_OK)
        return;
    const QString reason = fDB ? QString::fromUtf8(sqlite3_errmsg(fDB)) : QStringLiteral("unknown error");
    sqlite3_close(fDB);
    throw ESQLiteException(QStringLiteral("Failed to open database \"%1\" : %2").arg(FileName, reason));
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
        throw ESQLiteException(kCouldNotPrepare);
    if (prepareResult != SQLITE_OK || !statement)
        throw statementError(fDB, kErrorExecuting, SQL);

    for (qsizetype i = 0; i < values.size(); ++i) {
        const QByteArray value = values.at(i).toUtf8();
        if (sqlite3_bind_text(statement.get(), static_cast<int>(i + 1), value.constData(),
                              static_cast<int>(value.size()), SQLITE_TRANSIENT) != SQLITE_OK)
            throw statementError(fDB, kErrorExecuting, SQL);
    }

    QStringList columnNames;
    std::vector<QString> rows;
    for (;;) {
        const int stepResult = sqlite3_step(statement.get());
        if (stepResult == SQLITE_DONE)
            break;
        if (isBusy(stepResult))
            throw ESQLiteException(kCouldNotPrepare);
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
            rows.push_back(value ? QString::fromUtf8(value, sqlite3_column_bytes(statement.get(), column)) : QString());
        }
    }
    return std::make_unique<TSQLiteTable>(std::move(columnNames), std::move(rows));
}
