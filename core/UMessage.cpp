/*
 * Holds the catalogue as two parallel lists, keys and values, which addLines and set always grow
 * together so that position i of one belongs to position i of the other. Lookups are linear and
 * ignore letter case. When a key appears twice, the first entry wins for both get and set.
 * builtInMessage reads the built-in resource into a catalogue of its own and leaves systemMessage
 * untouched.
 */
#include "core/UMessage.h"

#include "core/USettings.h"
#include "core/UUtils.h"
#include "platform/UTextFile.h"

#include <QFile>

TSystemMessage systemMessage;

namespace {

// A catalogue holds a few dozen lines; a larger file is a mistake, not a catalogue.
constexpr qint64 kCatalogueLimit = 16 * 1024 * 1024;

} // namespace

bool TSystemMessage::loadResourceFiles() {
    const QString& fileName = settings.Language() == LangArabic ? settings.ArabicResFile() : settings.EnglishResFile();
    return addLines(loadTextFileLines(fileName, kCatalogueLimit));
}

bool TSystemMessage::addLines(const QStringList& lines) {
    // Measured before the loop, so the result tells whether this call added an entry, whatever the
    // catalogue held already.
    const qsizetype countBefore = fKeysList.size();
    for (const QString& line : lines) {
        const std::optional<QStringList> pieces = splitString(line, u'=');
        // Only an empty line gives no pieces; a line "=" still gives the empty key with the empty
        // value.
        if (!pieces)
            continue;
        fKeysList.append(pieces->at(0));
        fValuesList.append(pieces->value(1));
    }
    return fKeysList.size() > countBefore;
}

QString TSystemMessage::get(const QString& title) const {
    for (qsizetype i = 0; i < fKeysList.size(); ++i)
        if (fKeysList.at(i).compare(title, Qt::CaseInsensitive) == 0)
            return fValuesList.at(i);
    return {};
}

void TSystemMessage::set(const QString& key, const QString& value) {
    for (qsizetype i = 0; i < fKeysList.size(); ++i)
        if (fKeysList.at(i).compare(key, Qt::CaseInsensitive) == 0) {
            fValuesList[i] = value;
            return;
        }
    fKeysList.append(key);
    fValuesList.append(value);
}

QString builtInMessage(TLanguage language, const QString& key) {
    QFile file(language == LangArabic ? QStringLiteral(":/lang/arabic.txt") : QStringLiteral(":/lang/english.txt"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("the built-in catalogue %s is missing", qPrintable(file.fileName()));
    TSystemMessage catalogue;
    catalogue.addLines(splitTextLines(decodeWithByteOrderMark(file.readAll())));
    return catalogue.get(key);
}
