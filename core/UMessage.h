#pragma once

#include "core/USettings.h"

#include <QString>
#include <QStringList>

// The message catalogue: the texts of the chosen interface language, each found by
// its key. Filled once per run from the catalogue file of that language.
class TSystemMessage {
public:
    // Appends the entries of the current language's catalogue file (KEY=VALUE lines).
    // An empty line is skipped; a line holding only a key gives it the empty value.
    // Raises EFOpenError naming the file when it cannot be read, is no regular file or is
    // larger than 16 MB; nothing is added then.
    // True when the file held at least one entry.
    bool loadResourceFiles();

    // The value of the first entry whose key equals title, letter case aside; the empty
    // text when there is none.
    QString get(const QString& title) const;
    // Gives the first entry of key (or a new one) the value: how the texts that name the
    // classification are named for the data open, once, after loading.
    void set(const QString& key, const QString& value);

private:
    friend QString builtInMessage(TLanguage language, const QString& key);
    bool addLines(const QStringList& lines);

    QStringList fKeysList;
    QStringList fValuesList;
};

// The one catalogue of the process, empty until the language has been chosen.
extern TSystemMessage systemMessage;

// The text of key in the catalogue of language built into the program (a copy of the
// sample's): what the start-up says when the data folder's own catalogue cannot be read, and
// its English on standard error.
QString builtInMessage(TLanguage language, const QString& key);
