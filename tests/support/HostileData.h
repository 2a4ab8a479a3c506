#pragma once

// What the tests of hostile data share: a data folder laid out as the program finds it,
// a fingerprint of every file in a folder, and another program that holds a lock on a
// database.

#include "core/USettings.h"

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A data folder in a temporary folder of its own: data/lang/arabic.txt,
// data/lang/english.txt (the test catalogues) and data/database/KAVDB (the sample
// database). The settings point at its three files.
class DataFolder {
public:
    DataFolder();
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    QString path() const { return fDir.path(); }
    QString databaseFile() const { return fDir.filePath(QStringLiteral("data/database/KAVDB")); }
    QString catalogueFile(TLanguage language) const;
    // Points the settings at the three files again.
    void use() const;

    // Replaces the database with one made by sql, in write-ahead-log mode when wal.
    void writeDatabase(const QString& sql, bool wal = false) const;
    // Replaces a file of the folder (a path relative to it) with bytes.
    void writeFile(const QString& relativePath, const QByteArray& bytes) const;
    // Overwrites one page (counted from 1) of the database with bytes that are no page.
    void corruptDatabasePage(int page) const;
    // Replaces a file of the folder with a FIFO that no program writes to.
    void makeFifo(const QString& relativePath) const;
    // Takes away the write permission of a file or folder of the folder; given back at the end.
    void makeReadOnly(const QString& relativePath);

private:
    QTemporaryDir fDir;
    QStringList fReadOnly;
};

// A fingerprint of every file under folder, by its path relative to folder; equal
// fingerprints mean that no file was changed, added or removed.
QMap<QString, QByteArray> fingerprint(const QString& folder);

class MessageBoxAnswerer;
class TWorkspaceFrame;

// Runs a search on the frame's Search page as it is filled in and serves events until its
// outcome has reached the page; the number of hits the page shows, -1 when no outcome
// came.
int runSearch(TWorkspaceFrame& frame, const MessageBoxAnswerer& answerer);

// What a user does first in a started program: a search by code, a keyword search and a
// filter of both cross-reference tables.
void useStartedProgram(TLanguage language, const MessageBoxAnswerer& answerer);

// Another program (a Python process) that holds an exclusive lock on a database until it
// is destroyed.
class DatabaseLocker {
public:
    explicit DatabaseLocker(const QString& databaseFile);
    ~DatabaseLocker();
    DatabaseLocker(const DatabaseLocker&) = delete;
    DatabaseLocker& operator=(const DatabaseLocker&) = delete;

    // True once the lock is held; false when no Python could take it.
    bool locked() const { return fLocked; }

private:
    QProcess fProcess;
    bool fLocked = false;
};
