#pragma once

#include "classification/UOccupation.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <utility>

// A small SQLite database built by a test in a folder of its own, removed with it.
class FixtureDatabase {
public:
    // Creates fileName in a new temporary folder and runs sql on it.
    explicit FixtureDatabase(const QString& sql = {}, const QString& fileName = QStringLiteral("fixture.db"));
    const QString& path() const { return fPath; }
    QString folder() const { return fDir.path(); }
    // Runs more statements on the same file through a writable connection of its own.
    void exec(const QString& sql) const;

private:
    QTemporaryDir fDir;
    QString fPath;
};

// The three tables the program reads.
extern const QString kClassificationSchema;

// An occupation row: the id, the code and its English title; the other texts derive from them.
QString occupationRow(int id, const QString& code, const QString& englishTitle = {});
// occupationRow for each (code, English title), with ids from firstId.
QString occupationRows(int firstId, const QList<std::pair<QString, QString>>& rows);

// Entries, with the groups above them, whose texts leave titles uncertain, as (code,
// English title): "driver" fits four unit groups alike, none of them most (it needs more
// detail), "chauffeur" is the title of an occupation in each of two (ambiguous), and
// "plumbers" matches only the title of a unit group, none of its occupations.
extern const QList<std::pair<QString, QString>> kUncertainTitles;

// The codes of a list of occupations, in list order.
QStringList codesOf(const TOccupationList& list);

// Imports ESCO's published files ($VELMORA_ESCO_DIR, or ../shared/data/esco beside the
// repository) with the project's importer into output (a database file, or a data folder when
// it ends with "/"). Nothing when the files are not at hand; else what the importer said on
// failure, or the empty text.
std::optional<QString> importEsco(const QString& output);
