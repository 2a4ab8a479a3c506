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
