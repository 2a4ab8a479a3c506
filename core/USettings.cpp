/*
 * Maps one data folder to the three data file paths, and through dataFolderOf maps a data file
 * path back to its folder. insideDataFolder tests a target against each folder that settings point
 * to.
 */
#include "core/USettings.h"

#include <QDir>
#include <QFileInfo>

namespace {

TSettings defaultSettings() {
    TSettings defaults;
    defaults.setDataFolder(QStringLiteral("data"));
    return defaults;
}

} // namespace

QString dataFolderOf(const QString& dataFile) {
    const QFileInfo folder(QFileInfo(dataFile).absolutePath());
    // E.g. /x/data/database/KAVDB gives /x/data, while /y/my.db, outside that layout, gives /y.
    const bool inLayout = folder.fileName() == QLatin1String("database") || folder.fileName() == QLatin1String("lang");
    return inLayout ? folder.absolutePath() : folder.absoluteFilePath();
}

void TSettings::setDataFolder(const QString& folder) {
    const QDir dataFolder(folder);
    fDatabaseFile = dataFolder.filePath(QStringLiteral("database/KAVDB"));
    fArabicResFile = dataFolder.filePath(QStringLiteral("lang/arabic.txt"));
    fEnglishResFile = dataFolder.filePath(QStringLiteral("lang/english.txt"));
}

TSettings settings = defaultSettings();

bool insideDataFolder(const QString& path) {
    // The nearest folder of the target that exists: folders still to be made lie below it.
    QFileInfo existing(QFileInfo(path).absolutePath());
    // canonicalFilePath is empty for a path that does not exist, hence the climb.
    while (!existing.exists() && !existing.isRoot())
        existing = QFileInfo(existing.absolutePath());
    const QString target = existing.canonicalFilePath();
    for (const QString& dataFile : {settings.DatabaseFile(), settings.ArabicResFile(), settings.EnglishResFile()}) {
        const QString folder = QFileInfo(dataFolderOf(dataFile)).canonicalFilePath();
        // The added slash keeps /x/data2 from counting as inside /x/data. An empty folder is
        // skipped because every absolute target would start with "/".
        if (!folder.isEmpty() && (target == folder || target.startsWith(folder + u'/')))
            return true;
    }
    return false;
}
