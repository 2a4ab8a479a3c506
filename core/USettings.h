#pragma once

#include <QString>

// The interface language chosen on the splash at each start.
enum TLanguage : int { LangArabic = 0, LangEnglish = 1 };

// The language of this run and the paths of the data files, relative to the working
// folder unless the command line names another data folder. Nothing is remembered.
// The coding memory lives with the user's data, not in the data folder.
class TSettings {
public:
    TLanguage Language() const { return fLanguage; }
    void setLanguage(TLanguage language) { fLanguage = language; }
    const QString& DatabaseFile() const { return fDatabaseFile; }
    void setDatabaseFile(const QString& fileName) { fDatabaseFile = fileName; }
    const QString& ArabicResFile() const { return fArabicResFile; }
    void setArabicResFile(const QString& fileName) { fArabicResFile = fileName; }
    const QString& EnglishResFile() const { return fEnglishResFile; }
    void setEnglishResFile(const QString& fileName) { fEnglishResFile = fileName; }
    // The coding memory's file; empty for the user's own (TCodingMemory::defaultPath()).
    const QString& MemoryFile() const { return fMemoryFile; }
    void setMemoryFile(const QString& fileName) { fMemoryFile = fileName; }
    // Points the three paths into folder: lang/arabic.txt, lang/english.txt, database/KAVDB.
    void setDataFolder(const QString& folder);

private:
    TLanguage fLanguage = LangArabic;
    QString fDatabaseFile;
    QString fArabicResFile;
    QString fEnglishResFile;
    QString fMemoryFile;
};

// The one settings object of the process, with the default paths, made before any window.
extern TSettings settings;

// The absolute path of the folder of a data file; for one in a data folder's database/ or
// lang/, the data folder itself.
QString dataFolderOf(const QString& dataFile);

// True when path would be written inside the data folder of settings: the folder of the
// database or of a catalogue, or the folder holding database/ and lang/. Nothing the user
// saves goes there.
bool insideDataFolder(const QString& path);
