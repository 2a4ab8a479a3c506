#include "platform/UShownText.h"

QString shownText(const QString& text) {
    if (text.size() <= kLongestShownText)
        return text;
    // A cut between the two halves of a surrogate pair would leave half a character.
    const qsizetype kept = text.at(kLongestShownText - 1).isHighSurrogate() ? kLongestShownText - 1 : kLongestShownText;
    return text.left(kept) + QChar(0x2026);
}

QString shownText(QUtf8StringView text) {
    // A UTF-16 unit takes at most three bytes: a text longer than this is cut in any case.
    constexpr qsizetype kLongestDecoded = 3 * kLongestShownText + 3;
    return shownText(QString::fromUtf8(text.size() <= kLongestDecoded ? text : text.first(kLongestDecoded)));
}
