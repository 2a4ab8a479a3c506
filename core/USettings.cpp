#include "core/USettings.h"

namespace {

TSettings defaultSettings() {
    TSettings defaults;
    defaults.setDatabaseFile(QStringLiteral("data/database/KAVDB"));
    defaults.setArabicResFile(QStringLiteral("data/lang/arabic.txt"));
    defaults.setEnglishResFile(QStringLiteral("data/lang/english.txt"));
    return defaults;
}

} // namespace

TSettings settings = defaultSettings();
