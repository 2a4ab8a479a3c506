#include "platform/UShownText.h"

QString shownText(const QString& text) {
    if (text.size() <= kLongestShownText)
        return text;
    // A cut between the two halves of a surrogate pair would leave half a character.
    const qsizetype kept = text.at(kLongestShownText - 1).isHighSurrogate() ? kLongestShownText - 1 : kLongestShownText;
    return text.left(kept) + QChar(0x2026);
}
