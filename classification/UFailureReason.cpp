/*
 * Turns a caught exception into words for the user. A missing column is named, running out of
 * memory is said plainly, and an engine error with a known primary code gets a sentence, a blank
 * line, then the error's own message. Any other error gives only its message.
 */
#include "classification/UFailureReason.h"

#include "classification/USQLiteDatabase.h"

#include <new>
#include <sqlite3.h>

namespace {

QString messageOf(const std::exception& error) {
    // The program's own exceptions carry a QString. The others give only what(), read in the local
    // 8-bit encoding.
    if (const auto* own = dynamic_cast<const Exception*>(&error))
        return own->Message();
    return QString::fromLocal8Bit(error.what());
}

// The plain words for an engine error, or an empty text when its own message is all
// there is to say.
QString engineReason(int resultCode) {
    // The low byte is the primary result code, so an extended code such as a variant of
    // SQLITE_BUSY lands in the same case. A code of 0 finds no case and adds nothing.
    switch (resultCode & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return QStringLiteral("The database file is damaged or is not an SQLite database.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("Another program holds a lock on the database. Close it and start again.");
    case SQLITE_CANTOPEN: return QStringLiteral("The database file is missing or cannot be read.");
    default: return {};
    }
}

} // namespace

QString failureReason(const std::exception& error) {
    // EFieldNotFound derives from ESQLiteException, so it is tested first to name the column.
    if (const auto* field = dynamic_cast<const EFieldNotFound*>(&error))
        return QStringLiteral("A table of the database has no column \"%1\".").arg(field->FieldName());
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("There is not enough memory.");
    const auto* database = dynamic_cast<const ESQLiteException*>(&error);
    const QString reason = database ? engineReason(database->ResultCode()) : QString();
    return reason.isEmpty() ? messageOf(error) : reason + QStringLiteral("\n\n") + messageOf(error);
}
