#pragma once

// The sample the widget tests run the program over: a small classification with known
// texts, and a catalogue pair with recognisable texts.

#include "core/USettings.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// An occupation row of the sample database with every text the View page shows.
struct SampleOccupation {
    int id;
    QString code, arabicTitle, englishTitle, frenchTitle;
    QString arabicDescription, englishDescription, frenchDescription, detailedDescription;
};

// A row of a cross-reference table.
struct SampleCrossReference {
    QString internationalCode, arabicCode, internationalTitle, arabicTitle;
};

const QList<SampleOccupation>& sampleOccupations();
const SampleOccupation& sampleOccupation(const QString& code);
const QList<SampleCrossReference>& sampleA2I();
const QList<SampleCrossReference>& sampleI2A();
// The three tables filled with the sample rows.
QString sampleDatabaseSql();
// An insert of one cross-reference row into table (A2I or I2A).
QString crossReferenceInsert(const QString& table, int id, const SampleCrossReference& row);

// What each frame's grids show, column by column: the catalogue keys of the headers and
// the texts of a record's row.
QStringList searchHeaderKeys(TLanguage language);
QStringList searchColumns(TLanguage language, const SampleOccupation& row);
QStringList crossReferenceHeaderKeys(TLanguage language);
QStringList crossReferenceColumns(TLanguage language, const SampleCrossReference& row);
QList<QStringList> crossReferenceRows(TLanguage language, const QList<SampleCrossReference>& rows);

// One catalogue file per language in a folder of their own; every text names its language,
// so a caption shows which file it was read from. The settings point at both files.
class TestCatalogues {
public:
    TestCatalogues();
    // Points the settings at both files again.
    void use() const;
    QString file(TLanguage language) const;
    QString folder() const { return fDir.path(); }
    // The text of key in the catalogue of language.
    static QString text(TLanguage language, const QString& key);
    static QStringList texts(TLanguage language, const QStringList& keys);

private:
    QTemporaryDir fDir;
};
