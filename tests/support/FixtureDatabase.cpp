/*
 * Builds throwaway SQLite databases for tests and the SQL that fills them. A FixtureDatabase
 * chooses a file in its own temporary folder and runs the given SQL through exec. Each exec call
 * opens a fresh connection, wraps the statements in one transaction and closes the connection
 * again, so later calls add to the same file. occupationRow and occupationRows produce inserts for
 * the occupation table that kClassificationSchema creates. importEsco runs the project's importer
 * on ESCO's files when they can be found.
 */
#include "tests/support/FixtureDatabase.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <sqlite3.h>

// occupationRow fills the occupation table's nine columns by position, so their order here must
// match the order of its values.
const QString kClassificationSchema = QStringLiteral(
    "create table occupation (id integer primary key, code text, ar_title text, en_title text, fr_title text,"
    " ar_description text, en_description text, fr_description text, detailed_description text);"
    "create table A2I (id integer primary key, int_code text, ar_code text, int_title text, ar_title text);"
    "create table I2A (id integer primary key, int_code text, ar_code text, int_title text, ar_title text);");

// fPath is taken from fDir in the initializer, which works because fDir is declared before fPath
// and so is constructed first.
FixtureDatabase::FixtureDatabase(const QString& sql, const QString& fileName) : fPath(fDir.filePath(fileName)) {
    if (!fDir.isValid())
        qFatal("no temporary folder for a fixture database");
    exec(sql);
}

void FixtureDatabase::exec(const QString& sql) const {
    sqlite3* db = nullptr;
    // Each call opens its own connection, and sqlite3_open creates the file when it does not exist
    // yet.
    if (sqlite3_open(fPath.toUtf8().constData(), &db) != SQLITE_OK)
        qFatal("cannot create fixture database %s", qPrintable(fPath));
    char* error = nullptr;
    // One transaction: thousands of rows are written at once, not synced one by one.
    const QByteArray script = "begin;" + sql.toUtf8() + ";commit;";
    // error is allocated by SQLite; the message is copied before it is freed and the connection
    // closed, since qFatal does not return.
    if (sqlite3_exec(db, script.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QByteArray message(error ? error : "unknown error");
        sqlite3_free(error);
        sqlite3_close(db);
        qFatal("fixture SQL failed: %s", message.constData());
    }
    sqlite3_close(db);
}

// Single quotes in the title are doubled so it stays one SQL literal; the code is inserted as it
// is. A title such as "Nurse's aide" becomes 'Nurse''s aide'. With no title, code "2221" gets
// 'Occupation 2221'. After .arg(id) fills %1, .arg(code, quoted) fills %2 and %3.
QString occupationRow(int id, const QString& code, const QString& englishTitle) {
    const QString title = englishTitle.isEmpty() ? QStringLiteral("Occupation ") + code : englishTitle;
    QString quoted = title;
    quoted.replace(u'\'', QStringLiteral("''"));
    return QStringLiteral("insert into occupation values (%1, '%2', 'مهنة %2', '%3', 'Métier %2',"
                          " 'وصف %2', 'Describes %2', 'Décrit %2', 'تفصيل %2');")
        .arg(id)
        .arg(code, quoted);
}

// firstId goes up by one per row: two rows from id 10 get 10 and 11. An empty list gives empty
// SQL.
QString occupationRows(int firstId, const QList<std::pair<QString, QString>>& rows) {
    QString sql;
    for (const auto& [code, title] : rows)
        sql += occupationRow(firstId++, code, title);
    return sql;
}

// Each seven-digit occupation comes with every shorter code above it, so the tree has all its
// groups; "Chauffeur" is listed under both 8322 and 8332.
const QList<std::pair<QString, QString>> kUncertainTitles{
    {"7", "Craft and related trades workers"},
    {"71", "Building and related trades workers"},
    {"712", "Building finishers and related trades workers"},
    {"7126", "Plumbers and pipe fitters"},
    {"7126011", "Gas fitter"},
    {"8", "Plant and machine operators"},
    {"83", "Drivers and mobile plant operators"},
    {"831", "Locomotive engine drivers and related workers"},
    {"8311", "Locomotive engine drivers"},
    {"8311011", "Train driver"},
    {"832", "Car, van and motorcycle drivers"},
    {"8322", "Car, taxi and van drivers"},
    {"8322011", "Taxi driver"},
    {"8322012", "Chauffeur"},
    {"833", "Heavy truck and bus drivers"},
    {"8331", "Bus and tram drivers"},
    {"8331011", "Bus driver"},
    {"8332", "Heavy truck and lorry drivers"},
    {"8332011", "Lorry driver"},
    {"8332012", "Chauffeur"},
};

QStringList codesOf(const TOccupationList& list) {
    QStringList codes;
    for (const auto& occupation : list)
        codes.append(occupation->Code());
    return codes;
}

// Returns nullopt when occupations_en.csv is not in the folder. It reports the importer's standard
// error when the importer does not finish within two minutes, crashes or exits non-zero. Success
// gives the empty text.
std::optional<QString> importEsco(const QString& output) {
    QString folder = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VELMORA_ESCO_DIR"));
    if (folder.isEmpty())
        folder = QDir(QStringLiteral(VELMORA_SOURCE_DIR)).filePath(QStringLiteral("../shared/data/esco"));
    if (!QFile::exists(folder + QStringLiteral("/occupations_en.csv")))
        return std::nullopt;
    QProcess importer;
    importer.start(QStringLiteral(VELMORA_SOURCE_DIR "/scripts/import-esco"), {folder, output});
    if (!importer.waitForFinished(120000) || importer.exitStatus() != QProcess::NormalExit || importer.exitCode() != 0)
        return QStringLiteral("import-esco failed: ") + QString::fromLocal8Bit(importer.readAllStandardError());
    return QString();
}
