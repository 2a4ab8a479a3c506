#pragma once

#include "coder/UTitleCoder.h"

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// One CSV record (RFC 4180: fields quoted where they need it, also for blanks at either
// end and a leading U+FEFF), UTF-8, ending CR LF. A NUL is written as U+FFFD.
QByteArray csvLine(const QStringList& fields);

// The flags of a coded title as a coded file's flag column holds them, in English for
// any interface: "needs more detail", "ambiguous", "decided differently" (a coding
// memory holds more than one code for the title), separated by a space, or empty.
QString flagField(bool needsDetail, bool ambiguous, bool decidedDifferently = false);

// What a suggestion's label column holds: the title, alternative title or example that
// matched, or "decided before (N)" for a code people decided N times (a coding memory).
QString labelField(const TCodeSuggestion& suggestion);

// Whether a person should look at a code the coder or a memory chose: none chosen, a
// chance below the threshold (a code people decided before needs none), or a title
// flagged as vague, ambiguous or decided differently.
bool reviewNeeded(bool coded, int score, bool remembered, bool flagged, int threshold);

// Writes all of bytes to a file opened unbuffered, again after a partial write, so that a
// full disk is told by the write that fails, with its cause in the file's errorString().
bool writeWhole(QFileDevice& file, QByteArrayView bytes);

// Writes a table as CSV (RFC 4180: fields quoted where they need it, lines ending CR LF)
// in UTF-8 with a byte-order mark, so that spreadsheet programs show Arabic. The table
// goes to a temporary file beside path that replaces path only once it is complete.
// Returns why it could not be written, or an empty text.
QString writeCsvFile(const QString& path, const QStringList& header, qint64 rows,
                     const std::function<QStringList(qint64 row)>& fieldsOf);

// Velmora's own columns of a saved coded file, after the input's, under names no input
// column is likely to have and the same whatever the interface language.
enum TSavedColumn {
    svCode,                  // the code chosen
    svUnitGroup,             // its unit group
    svUnitGroupTitleEnglish, // the unit group's title in English
    svUnitGroupTitleArabic,  // and in Arabic
    svTitleEnglish,          // the chosen code's title in English
    svTitleArabic,           // and in Arabic
    svScore,                 // the chosen unit group's chance, empty for none
    svLabel,                 // labelField() of the coder's or the memory's code chosen
    svFlag,                  // flagField()
    svCoderCode,             // the coder's first code, kept when a person chose another
    svDecidedBy,             // "coder", "person", or empty for a row without a code
    svReview,                // "review" for a row marked for review
    svColumns
};
extern const std::array<QString, svColumns> kSavedColumnNames; // velmora_code, …

// Where a header holds the columns a saved coded file adds, wherever they stand (a
// spreadsheet may have moved them): a file coded again shows and saves only the input's
// own columns, and reads its earlier decisions from these.
class TSavedColumns {
public:
    explicit TSavedColumns(const QStringList& header);

    bool any() const { return !fAll.isEmpty(); }
    bool has(TSavedColumn column) const { return fIndex[column] >= 0; }
    // The column's field in a row, empty where the header or the row lacks it.
    QString field(const QStringList& fields, TSavedColumn column) const;
    // The row (or the header) without the saved columns' fields.
    QStringList inputFields(const QStringList& fields) const;

private:
    // By name, its column, -1 for none; the reader refuses a header that names one twice.
    std::array<qsizetype, svColumns> fIndex;
    QList<qsizetype> fAll; // every saved column, in header order
};
