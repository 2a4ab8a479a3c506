#pragma once

#include "coder/UTitleCoder.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;

// Why a coding memory cannot be opened, read or written: its message names the file.
class ECodingMemoryError : public std::runtime_error {
public:
    explicit ECodingMemoryError(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message) {}
    const QString& message() const { return fMessage; }

private:
    QString fMessage;
};

// A code decided for a title, as the memory keeps it.
struct TMemoryEntry {
    QString title;         // the title as the coder normalises it (TCodingMemory::key)
    QString language;      // "ar" for a title in Arabic script, else "en"
    QString code;          // an occupation or a unit group's code
    int count = 0;         // how many times it was decided
    QDateTime lastDecided; // UTC
    bool operator==(const TMemoryEntry&) const = default;
};

// What importing a memory file did.
struct TMemoryImport {
    int added = 0;        // rows whose title and code were new
    int agreed = 0;       // rows whose title already had that code: their counts are added
    int conflicting = 0;  // rows whose title had another code: kept beside it
    QStringList badLines; // "line N: why", one per row refused
};

// The team's decisions: each title a person coded, with the code, how often and when last.
// An SQLite database in the user's data folder (never the classification's), written as each
// decision is made, in WAL mode with a busy timeout so that two programs deciding at once
// both keep their decisions. Every member may be called from any thread.
class TCodingMemory {
public:
    // Where the user's memory lives: $XDG_DATA_HOME/velmora/memory.sqlite (Qt's
    // QStandardPaths::GenericDataLocation + "/velmora/memory.sqlite").
    static QString defaultPath();
    // The memory at path, made (with its folder) when missing unless readOnly. readOnly
    // also opens a CSV file as exportCsv writes it, held in memory. Raises
    // ECodingMemoryError for a file that is damaged, locked, not a memory, or unwritable.
    static std::unique_ptr<TCodingMemory> open(const QString& path, bool readOnly);
    ~TCodingMemory();
    TCodingMemory(const TCodingMemory&) = delete;
    TCodingMemory& operator=(const TCodingMemory&) = delete;

    // A title as the memory keys it: the coder's normalisation of its words.
    static QString key(const QString& title);
    bool readOnly() const;

    // Keeps a person's decision at once: the title's count for the code goes up by one.
    void record(const QString& title, const QString& code);
    // Takes back one such decision, undone: the count goes down, the entry at none.
    void forget(const QString& title, const QString& code);
    // The codes decided for a title as typed, most often first (then most recent).
    std::vector<TMemoryEntry> lookup(const QString& title) const;
    // Every entry whose title or code contains filter (all for an empty one), by title.
    std::vector<TMemoryEntry> entries(const QString& filter = {}) const;
    int size() const;
    void remove(const QString& titleKey, const QString& code);
    // Puts to on the entries of a title that have from; counts of a code already there are added.
    void changeCode(const QString& titleKey, const QString& from, const QString& to);

    // Writes every entry as CSV (UTF-8 with a byte-order mark): title, language, code,
    // count, last_decided (ISO 8601, UTC); atomically, through a temporary file.
    void exportCsv(const QString& path) const;
    // Merges such a file in one transaction: refused whole (nothing changes, raises) when it
    // cannot be read or lacks a column; otherwise its good rows are taken and each bad row
    // (unknown code, bad count or date, empty title) is named in badLines.
    TMemoryImport importCsv(const QString& path, const QSet<QString>& knownCodes);

private:
    class TStatements;
    TCodingMemory(sqlite3* connection, bool readOnly, QString path);

    sqlite3* fConnection;
    const bool fReadOnly;
    const QString fPath;
    std::unique_ptr<TStatements> fStatements;
};

// Puts a title's remembered codes (lookup()) first among the coder's suggestions, the most
// decided first, each with `decided` set: as the coder's own suggestion of that unit group
// where there is one (its score and label kept, its code the remembered one), else as a
// suggestion of its own with score 0. A code knownCodes lacks (the classification no longer
// has it) is left out. More than one remembered code sets decidedDifferently; a title the
// coder found nothing for is coded when the memory has it. A refused title stays refused.
void applyMemory(TCodingResult& result, const std::vector<TMemoryEntry>& remembered, const QSet<QString>& knownCodes);
