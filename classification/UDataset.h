#pragma once

#include "core/USettings.h"

#include <QString>
#include <optional>

class TSQLiteDatabase;
class TSystemMessage;

// What a database says about its own data: its names, source, version and terms, and whether
// it is the official classification. A database may say nothing (no table `dataset`); it is
// then shown as the official classification, as databases made before the table were.
struct TDataset {
    QString englishName, arabicName;
    // Short enough for a column header: stands where "ASCO" would stand.
    QString englishShortName, arabicShortName;
    QString source, sourceAddress, version, released, attribution;
    bool official = false;

    QString name(TLanguage language) const { return language == LangArabic ? arabicName : englishName; }
    QString shortName(TLanguage language) const { return language == LangArabic ? arabicShortName : englishShortName; }
    // "name, version, released", leaving out what is not known.
    QString englishSummary() const;
    // Texts that name the classification are named for this data instead: %1 in a pattern is
    // the dataset's name, %2 its short name.
    QString named(const QString& pattern, TLanguage language) const;
};

// The dataset of the database file: nothing when the file cannot be opened, has no table
// `dataset`, or the table is not one row with the columns of its kind and both names. The
// file is only read.
std::optional<TDataset> readDataset(const QString& databaseFile);
// The same of an open database; raises ESQLiteException when the database cannot be read.
std::optional<TDataset> readDataset(TSQLiteDatabase& database);

// Catalogue keys whose texts name the official classification; a catalogue that also has
// DATASET_<key> uses that pattern for them over data that is not the official classification.
void nameDatasetInCatalogue(TSystemMessage& catalogue, const std::optional<TDataset>& dataset, TLanguage language);
