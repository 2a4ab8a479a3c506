/*
 * Gives tests a data folder of their own that they can damage in chosen ways, and drives the
 * started program over it. A DataFolder builds data/lang and data/database in a temporary folder,
 * copies the test catalogues and writes the sample database. It then points the settings at those
 * files. Later calls replace the database, overwrite a page, put a FIFO where a file was or remove
 * write permission; the destructor gives that permission back. fingerprint lets a test check that
 * a folder was left untouched, and DatabaseLocker holds an exclusive lock from another process.
 */
#include "tests/support/HostileData.h"

#include "tests/support/ProgramDriver.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UControls.h"
#include "widgets/UStringGrid.h"
#include "workspaces/UWorkspaceFrame.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <sqlite3.h>
#include <sys/stat.h>

// Construction ends with use(), so a new folder is already what the settings name.
DataFolder::DataFolder() {
    if (!fDir.isValid() || !QDir(fDir.path()).mkpath(QStringLiteral("data/lang")) ||
        !QDir(fDir.path()).mkpath(QStringLiteral("data/database")))
        qFatal("no temporary data folder");
    const TestCatalogues catalogues;
    for (TLanguage language : {LangArabic, LangEnglish})
        if (!QFile::copy(catalogues.file(language), catalogueFile(language)))
            qFatal("cannot copy the test catalogues");
    writeDatabase(sampleDatabaseSql());
    use();
}

// Restores owner write permission on each path makeReadOnly changed; this runs before fDir's own
// destructor removes the folder.
DataFolder::~DataFolder() {
    for (const QString& relativePath : fReadOnly)
        QFile::setPermissions(fDir.filePath(relativePath),
                              QFile::permissions(fDir.filePath(relativePath)) | QFileDevice::WriteOwner);
}

QString DataFolder::catalogueFile(TLanguage language) const {
    return fDir.filePath(language == LangArabic ? QStringLiteral("data/lang/arabic.txt")
                                                : QStringLiteral("data/lang/english.txt"));
}

void DataFolder::use() const {
    settings.setDatabaseFile(databaseFile());
    settings.setArabicResFile(catalogueFile(LangArabic));
    settings.setEnglishResFile(catalogueFile(LangEnglish));
}

// The old file is removed first so sql builds on an empty database. With wal, the journal mode is
// switched before begin, since SQLite cannot enter or leave WAL inside a transaction.
void DataFolder::writeDatabase(const QString& sql, bool wal) const {
    QFile::remove(databaseFile());
    sqlite3* db = nullptr;
    const QByteArray script = (wal ? "pragma journal_mode = wal; begin;" : "begin;") + sql.toUtf8() + ";commit;";
    if (sqlite3_open(databaseFile().toUtf8().constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, script.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot write the database: %s", sqlite3_errmsg(db));
    // The last connection to close folds the log into the file and removes -wal and -shm.
    sqlite3_close(db);
}

// Truncate makes shorter contents replace the old file completely; a short write is fatal.
void DataFolder::writeFile(const QString& relativePath, const QByteArray& bytes) const {
    QFile file(fDir.filePath(relativePath));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(relativePath));
}

// Pages are counted from 1 and taken to be 4096 bytes: page 1 starts at offset 0 and page 3 at
// 8192. The whole page is overwritten with 0xFF bytes.
void DataFolder::corruptDatabasePage(int page) const {
    QFile file(databaseFile());
    constexpr qint64 kPageSize = 4096;
    if (!file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * kPageSize) ||
        file.write(QByteArray(kPageSize, '\xFF')) != kPageSize)
        qFatal("cannot corrupt the database");
}

// Whatever is at the path is removed first, since mkfifo fails when the name already exists.
void DataFolder::makeFifo(const QString& relativePath) const {
    const QString path = fDir.filePath(relativePath);
    QFile::remove(path);
    if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
        qFatal("cannot make a FIFO");
}

// Clears every write bit, and remembers the path so the destructor can restore it.
void DataFolder::makeReadOnly(const QString& relativePath) {
    const QString path = fDir.filePath(relativePath);
    QFile::setPermissions(path, QFile::permissions(path) & ~(QFileDevice::WriteOwner | QFileDevice::WriteGroup |
                                                             QFileDevice::WriteOther | QFileDevice::WriteUser));
    fReadOnly.append(relativePath);
}

// Maps each path, relative to folder, to its size followed by the hex SHA-256 of its contents. A
// FIFO or a file that cannot be opened contributes only its size. Comparing two maps shows any
// file added, removed or changed.
QMap<QString, QByteArray> fingerprint(const QString& folder) {
    QMap<QString, QByteArray> prints;
    QDirIterator files(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QByteArray print = QByteArray::number(files.fileInfo().size());
        if (files.fileInfo().isFile()) { // a FIFO is named, never read
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                print += QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
        prints.insert(QDir(folder).relativeFilePath(path), print);
    }
    return prints;
}

// Returns the result rows, the grid's count less its header row. It returns -1 when serveUntil
// gives up before either a model reset or a new message arrives. The message count is taken before
// the click, so only messages this search causes end the wait.
int runSearch(TWorkspaceFrame& frame, const MessageBoxAnswerer& answerer) {
    auto& results = control<TStringGrid>(frame, "gridSrchResult");
    QSignalSpy resets(results.model(), &QAbstractItemModel::modelReset);
    const qsizetype messages = answerer.messages().size();
    QTest::mouseClick(&control<QPushButton>(frame, "btnSearch"), Qt::LeftButton);
    if (!serveUntil([&] { return !resets.isEmpty() || answerer.messages().size() > messages; }))
        return -1;
    return results.RowCount() - 1;
}

// Runs a code search for "2" and a keyword search for "nurse", then types into both
// cross-reference filters; no message may have been shown. On failure, QVERIFY and QCOMPARE return
// from this function only, not from the calling test.
void useStartedProgram(TLanguage language, const MessageBoxAnswerer& answerer) {
    TWorkspaceFrame& frame = chosenFrame(language);
    control<QRadioButton>(frame, "rdSrchCode").click();
    control<QLineEdit>(frame, "edtSrchCode").setText(QStringLiteral("2"));
    QVERIFY(runSearch(frame, answerer) >= 0);
    control<QRadioButton>(frame, "rdSrchKeyword").click();
    control<QLineEdit>(frame, "edtSrchTitle").setText(QStringLiteral("nurse"));
    QVERIFY(runSearch(frame, answerer) >= 0);
    control<QLineEdit>(frame, "edtA2I").setText(QStringLiteral("ممرض"));
    control<QLineEdit>(frame, "edtI2A").setText(QStringLiteral("Cooks"));
    QCOMPARE(answerer.texts(), QStringList());
}

// The child process takes an exclusive transaction and prints "locked". fLocked is true only when
// that line arrives within 20 seconds. The child holds the lock while it blocks reading standard
// input.
DatabaseLocker::DatabaseLocker(const QString& databaseFile) {
    fProcess.start(QStringLiteral("python3"),
                   {QStringLiteral("-c"),
                    QStringLiteral("import sqlite3, sys\n"
                                   "db = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                   "db.execute('begin exclusive')\n"
                                   "print('locked', flush=True)\n"
                                   "sys.stdin.read()\n"),
                    databaseFile});
    fLocked = fProcess.waitForReadyRead(20000) && fProcess.readLine().trimmed() == "locked";
}

// Closing the child's standard input ends its read, so it exits and the lock goes with it. It is
// killed if it is still running after 20 seconds.
DatabaseLocker::~DatabaseLocker() {
    fProcess.closeWriteChannel();
    if (!fProcess.waitForFinished(20000))
        fProcess.kill();
}
