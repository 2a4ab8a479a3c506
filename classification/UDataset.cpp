#include "classification/UDataset.h"

#include "classification/USQLiteDatabase.h"
#include "core/UMessage.h"

namespace {

// The catalogue's texts that name the official classification.
const char* const kNamingKeys[] = {"MSG_APP_TITLE", "MSG_GRID_AR_TITLE", "MSG_GRID_AR_CODE", "MSG_ACCESSIBLE_A2I_GRID",
                                   "MSG_ACCESSIBLE_I2A_GRID"};

std::optional<TDataset> datasetOf(TSQLiteTable& table) {
    if (table.RowCount() != 1)
        return std::nullopt;
    const auto text = [&table](const char* column) {
        return table.FieldAsString(table.FieldIndex(QString::fromLatin1(column))).trimmed();
    };
    TDataset dataset{.englishName = text("name_en"),
                     .arabicName = text("name_ar"),
                     .englishShortName = text("short_name_en"),
                     .arabicShortName = text("short_name_ar"),
                     .source = text("source"),
                     .sourceAddress = text("source_url"),
                     .version = text("version"),
                     .released = text("released"),
                     .attribution = text("attribution"),
                     .official = text("official").toInt() != 0};
    if (dataset.englishName.isEmpty() || dataset.arabicName.isEmpty())
        return std::nullopt;
    if (dataset.englishShortName.isEmpty())
        dataset.englishShortName = dataset.englishName;
    if (dataset.arabicShortName.isEmpty())
        dataset.arabicShortName = dataset.arabicName;
    return dataset;
}

} // namespace

QString TDataset::englishSummary() const {
    QStringList parts{englishName};
    for (const QString& part : {version, released})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(", "));
}

QString TDataset::named(const QString& pattern, TLanguage language) const {
    // In one pass, so that a name holding "%2" stays as it is; QString::arg would also take %2
    // for the first argument in a pattern without %1.
    QString text;
    for (qsizetype at = 0; at < pattern.size(); ++at) {
        const QChar next = at + 1 < pattern.size() ? pattern.at(at + 1) : QChar();
        if (pattern.at(at) == u'%' && (next == u'1' || next == u'2')) {
            text += next == u'1' ? name(language) : shortName(language);
            ++at;
        } else {
            text += pattern.at(at);
        }
    }
    return text;
}

std::optional<TDataset> readDataset(const QString& databaseFile) {
    try {
        TSQLiteDatabase database(databaseFile);
        return readDataset(database);
    } catch (const ESQLiteException&) {
        // What the data cannot say about itself is shown as it was before datasets named themselves;
        // a database that cannot be opened at all fails later, with its own message.
        return std::nullopt;
    }
}

std::optional<TDataset> readDataset(TSQLiteDatabase& database) {
    if (!database.TableExists(QStringLiteral("dataset")))
        return std::nullopt;
    const std::unique_ptr<TSQLiteTable> table = database.GetTable(QStringLiteral("select * from dataset"));
    try {
        return datasetOf(*table);
    } catch (const EFieldNotFound&) {
        return std::nullopt; // a table of another shape says nothing
    }
}

void nameDatasetInCatalogue(TSystemMessage& catalogue, const std::optional<TDataset>& dataset, TLanguage language) {
    if (!dataset || dataset->official)
        return;
    for (const char* key : kNamingKeys) {
        const QString pattern = catalogue.get(QStringLiteral("DATASET_") + QLatin1String(key));
        if (!pattern.isEmpty())
            catalogue.set(QString::fromLatin1(key), dataset->named(pattern, language));
    }
}
