/*
 * Turns file bytes into lines: a byte-order mark picks the decoder and is skipped, bytes without
 * one go to the legacy code page, and the decoded text is split at line ends. loadTextFileLines
 * chains these steps after a size-limited read of a regular file.
 */
#include "platform/UTextFile.h"

#include "platform/UCodePage.h"
#include "platform/UException.h"
#include "platform/URegularFile.h"

#include <QLocale>
#include <QStringDecoder>

QString decodeWithByteOrderMark(const QByteArray& bytes) {
    const auto mark = byteOrderMarkOf(bytes);
    if (!mark)
        return decodeLegacyText(bytes);
    QStringDecoder decoder(mark->encoding, QStringConverter::Flag::Stateless);
    // The mark's bytes are sliced off, so the mark never shows up as a character of the text.
    return decoder.decode(bytes.sliced(mark->length)).operator QString();
}

std::optional<TByteOrderMark> byteOrderMarkOf(const QByteArray& start) {
    if (start.startsWith("\xFF\xFE"))
        return TByteOrderMark{QStringConverter::Utf16LE, 2};
    if (start.startsWith("\xFE\xFF"))
        return TByteOrderMark{QStringConverter::Utf16BE, 2};
    if (start.startsWith("\xEF\xBB\xBF"))
        return TByteOrderMark{QStringConverter::Utf8, 3};
    return std::nullopt;
}

QStringList splitTextLines(const QString& text) {
    QStringList lines;
    QString line;
    bool lineOpen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar unit = text.at(i);
        // A NUL ends the text, yet the part of its line before it is still kept as a line.
        if (unit == u'\0')
            break;
        if (unit == u'\r' || unit == u'\n') {
            lines.append(line);
            line.clear();
            lineOpen = false;
            // CR LF counts as one line end: "a\r\nb" gives "a", "b", while "a\r\rb" gives "a", "",
            // "b".
            if (unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            continue;
        }
        line.append(unit);
        lineOpen = true;
    }
    // Only characters after the last line end add a line, so "a\n" gives just "a" and empty text
    // gives no lines.
    if (lineOpen)
        lines.append(line);
    return lines;
}

QStringList loadTextFileLines(const QString& fileName, qint64 maxSize) {
    TRegularFile file(fileName);
    // One byte more than allowed tells a file at the limit from a larger one, also when
    // the file grew after it was opened.
    const QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize)
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". It is larger than %2, the most that is read.")
                .arg(fileName, QLocale::c().formattedDataSize(maxSize, 0, QLocale::DataSizeTraditionalFormat)));
    return splitTextLines(decodeWithByteOrderMark(bytes));
}
