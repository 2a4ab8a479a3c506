#pragma once

#include <QByteArray>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <optional>

// Reads a whole text file as lines. The encoding comes from a byte-order mark
// (UTF-16 LE, UTF-16 BE, UTF-8); without one the legacy code page applies. Lines end
// at CR LF, LF or CR; a NUL ends the text; a final line end adds no empty line.
// Only a regular file of at most maxSize bytes is read; anything else raises EFOpenError
// naming the file, as does a file that cannot be read.
QStringList loadTextFileLines(const QString& fileName, qint64 maxSize);

// The text of bytes decoded by the rules above.
QString decodeWithByteOrderMark(const QByteArray& bytes);
// The lines of a decoded text, by the rules above.
QStringList splitTextLines(const QString& text);

// A byte-order mark at the start of a text: the encoding it names and its length in bytes.
struct TByteOrderMark {
    QStringConverter::Encoding encoding;
    qsizetype length;
};

// The byte-order mark (UTF-16 LE, UTF-16 BE, UTF-8) that start begins with, if any.
std::optional<TByteOrderMark> byteOrderMarkOf(const QByteArray& start);
