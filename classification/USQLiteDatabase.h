#pragma once

#include "classification/UCompactTexts.h"
#include "platform/UException.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <utility>

struct sqlite3;

// A statement's text and the values bound, in order, to its parameters.
struct TSQLQuery {
    QString text;
    QStringList values;
    bool operator==(const TSQLQuery&) const = default;
};

// An error of the database layer: opening, a statement, or a column a result lacks.
// It carries the engine's result code where the engine gave one, 0 otherwise.
class ESQLiteException : public Exception {
public:
    explicit ESQLiteException(QString message, int resultCode = 0)
        : Exception(std::move(message)), fResultCode(resultCode) {}
    int ResultCode() const { return fResultCode; }

private:
    int fResultCode;
};

// A column that a result lacks, looked up by its name.
class EFieldNotFound : public ESQLiteException {
public:
    explicit EFieldNotFound(const QString& fieldName);
    const QString& FieldName() const { return fFieldName; }

private:
    QString fFieldName;
};

// The whole result of one statement, held in memory, with a cursor on its rows.
// Every value is text: a NULL reads as the empty text, a number as its digits. The texts
// are kept as the engine gives them, UTF-8 in one block, which records may share.
class TSQLiteTable {
public:
    // values: the slices of the texts, row after row.
    TSQLiteTable(QStringList columnNames, std::shared_ptr<TTextBlock> texts, std::unique_ptr<TTextBlock> values);

    // True once the cursor stands past the last row; at once for a result without rows.
    bool Eof() const { return fRow >= RowCount(); }
    void Next() { ++fRow; }
    int RowCount() const;
    int ColumnCount() const { return static_cast<int>(fColumnNames.size()); }
    // The index of a column, found by its name without regard to letter case.
    // Raises ESQLiteException when the result has no such column.
    int FieldIndex(const QString& fieldName) const;
    // The text of a column of the current row.
    QString FieldAsString(int field) const;
    // The same as the engine gave it, in UTF-8, without making a QString.
    QByteArrayView FieldAsUtf8(int field) const;
    // The text of a column of the current row read as StrToInt reads it.
    std::int32_t FieldAsInteger(int field) const;
    // Where the text of a column of the current row lies in Texts().
    TTextSlice FieldSlice(int field) const;
    // Every text of the result, in UTF-8.
    const std::shared_ptr<const TTextBlock>& Texts() const { return fTexts; }

private:
    const TTextSlice* values() const { return reinterpret_cast<const TTextSlice*>(fValues->data()); }

    QStringList fColumnNames;
    std::shared_ptr<const TTextBlock> fTexts;
    std::unique_ptr<const TTextBlock> fValues; // slices, row after row
    int fRow = 0;
};

// One open SQLite database, only read. Every statement runs under the connection's one
// lock, from preparing it until its result table is complete, so threads share it.
class TSQLiteDatabase {
public:
    // Opens an existing database file for reading; a missing or unreadable file, or a path
    // that names no regular file, raises ESQLiteException. Nothing is ever created or
    // changed on disk: no database, no journal, no -wal or -shm file.
    explicit TSQLiteDatabase(const QString& FileName);
    ~TSQLiteDatabase();
    TSQLiteDatabase(const TSQLiteDatabase&) = delete;
    TSQLiteDatabase& operator=(const TSQLiteDatabase&) = delete;

    // True when the database has a table (not a view) of this name, letter case aside.
    bool TableExists(const QString& TableName);
    // Runs the first statement of SQL with the values bound, in order, to its parameters,
    // and returns its whole result. Raises ESQLiteException when the engine rejects or
    // fails the statement.
    std::unique_ptr<TSQLiteTable> GetTable(const QString& SQL, const QStringList& values = {});
    std::unique_ptr<TSQLiteTable> GetTable(const TSQLQuery& query) { return GetTable(query.text, query.values); }

private:
    sqlite3* fDB = nullptr;
    std::mutex fLock;
};
