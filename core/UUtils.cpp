/*
 * Small text helpers: splitting, trimming, turning Arabic-Indic digits into ASCII, and filling a
 * count into a catalogue pattern. formatCount scans the pattern once and hands each % that is not
 * %% to readConversion, until one conversion has been filled; formatted renders the count for it.
 */
#include "core/UUtils.h"

std::optional<QStringList> splitString(const QString& text, QChar separator) {
    QStringList pieces;
    QString piece;
    for (const QChar unit : text) {
        if (unit == separator) {
            pieces.append(piece);
            piece.clear();
        } else {
            piece.append(unit);
        }
    }
    // "a=" gives ["a"] and "=" gives [""]: a separator always closes a piece, but the tail is kept
    // only when it holds something.
    if (!piece.isEmpty())
        pieces.append(piece);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces;
}

QString Trim(const QString& text) {
    const auto isTrimmed = [](QChar unit) { return unit.unicode() <= u' '; };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isTrimmed(text.at(first)))
        ++first;
    while (last > first && isTrimmed(text.at(last - 1)))
        --last;
    return text.sliced(first, last - first);
}

QChar asciiDigit(QChar character) {
    const char16_t unit = character.unicode();
    if (unit >= 0x0660 && unit <= 0x0669)
        return QChar(u'0' + (unit - 0x0660));
    if (unit >= 0x06F0 && unit <= 0x06F9)
        return QChar(u'0' + (unit - 0x06F0));
    return character;
}

QString asciiDigits(QString text) {
    for (QChar& character : text)
        character = asciiDigit(character);
    return text;
}

namespace {

struct TConversion {
    bool leftAligned = false;
    bool zeroPadded = false;
    QString sign;
    int width = 0;
    qsizetype length = 0; // characters of the pattern it spans, 0 when it is none
};

// The integer conversion that starts at position (just after its %), if there is one.
TConversion readConversion(const QString& pattern, qsizetype position) {
    TConversion conversion;
    qsizetype i = position;
    // Flags may repeat in any order, and "+" wins over a space whichever comes first: "% +d" and
    // "%+ d" both sign with "+".
    for (; i < pattern.size() && QStringLiteral("-+ 0#").contains(pattern[i]); ++i) {
        const QChar flag = pattern[i];
        conversion.leftAligned |= flag == u'-';
        conversion.zeroPadded |= flag == u'0';
        if (flag == u'+' || (flag == u' ' && conversion.sign.isEmpty()))
            conversion.sign = flag;
    }
    // At most three width digits, counted before they are added up, so no width overflows.
    const qsizetype widthStart = i;
    // The check below 128 keeps to ASCII digits: isDigit also accepts the digits of other scripts,
    // whose value is not the unit minus '0'.
    for (; i < pattern.size() && pattern[i].isDigit() && pattern[i].unicode() < 128; ++i) {
        if (i - widthStart == 3)
            return {};
        conversion.width = conversion.width * 10 + (pattern[i].unicode() - u'0');
    }
    if (i >= pattern.size() || !QStringLiteral("diu").contains(pattern[i]))
        return {};
    // Counted from the character after the %: for "%05d" the length is 3, so the caller's i += 3
    // plus its ++i step past the d.
    conversion.length = i + 1 - position;
    return conversion;
}

QString formatted(const TConversion& conversion, int count) {
    const QString sign = count < 0 ? QStringLiteral("-") : conversion.sign;
    // Widened before qAbs, since the absolute value of INT_MIN does not fit in an int.
    const QString digits = QString::number(qAbs(static_cast<qint64>(count)));
    // E.g. width 5 and count -42 give padding 2. That yields "-0042" with the 0 flag, "-42  " with
    // the - flag, and "  -42" otherwise; - overrides 0.
    const qsizetype padding = qMax<qsizetype>(0, conversion.width - sign.size() - digits.size());
    if (conversion.leftAligned)
        return sign + digits + QString(padding, u' ');
    if (conversion.zeroPadded)
        return sign + QString(padding, u'0') + digits;
    return QString(padding, u' ') + sign + digits;
}

} // namespace

QString formatCount(const QString& pattern, int count) {
    QString text;
    // Once set, later conversions read as none, so "%d of %d" with 7 gives "7 of %d".
    bool filled = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'%') {
            text += pattern[i];
        } else if (i + 1 < pattern.size() && pattern[i + 1] == u'%') {
            text += u'%';
            ++i;
        } else if (const TConversion conversion = filled ? TConversion{} : readConversion(pattern, i + 1);
                   conversion.length > 0) {
            text += formatted(conversion, count);
            filled = true;
            i += conversion.length;
        } else {
            text += u'%';
        }
    }
    return text;
}
