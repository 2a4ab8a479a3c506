#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Cuts a text at every occurrence of the separator. Two separators in a row give an
// empty piece, a leading one an empty first piece, a trailing one no empty last piece;
// a text without pieces gives no list at all.
std::optional<QStringList> splitString(const QString& text, QChar separator);

// The text without the characters up to and including the space (code points 0 to 32)
// at either end; other white space, such as a no-break space, stays.
QString Trim(const QString& text);

// The ASCII digit of an Arabic-Indic (U+0660 to U+0669) or Eastern Arabic-Indic (U+06F0 to
// U+06F9) digit, which many Arabic keyboards and files write; any other character as it is.
QChar asciiDigit(QChar character);
// The text with each such digit as its ASCII digit: codes are stored in ASCII digits.
QString asciiDigits(QString text);

// The text of a count pattern from the catalogue with the count filled in: its first
// integer conversion (%d, %i or %u, with optional flags - + space 0 # and a width of at
// most three digits) takes the count, %% becomes %, and every other % stays as it is.
QString formatCount(const QString& pattern, int count);
