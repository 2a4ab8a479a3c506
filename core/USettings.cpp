#include "core/USettings.h"

#include <QDir>

namespace {

TSettings defaultSettings() {
    TSettings defaults;
    defaults.setDataFolder(QStringLiteral("data"));
    return defaults;
}

} // namespace

void TSettings::setDataFolder(const QString& folder) {
    const QDir dataFolder(folder);
    fDatabaseFile = dataFolder.filePath(QStringLiteral("database/KAVDB"));
    fArabicResFile = dataFolder.filePath(QStringLiteral("lang/arabic.txt"));
    fEnglishResFile = dataFolder.filePath(QStringLiteral("lang/english.txt"));
}

TSettings settings = defaultSettings();
