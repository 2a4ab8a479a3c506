/*
 * Converts decimal text to a 32-bit integer, checking the sign, each digit and the range as it
 * goes.
 */
#include "platform/UConvert.h"

#include "platform/UException.h"

#include <limits>

std::int32_t StrToInt(const QString& text) {
    qsizetype position = 0;
    const bool negative = !text.isEmpty() && text.front() == u'-';
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+'))
        position = 1;
    // The limit of the magnitude: one more on the negative side.
    const std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
    std::int64_t magnitude = 0;
    // Empty text or a lone sign is invalid before any digit is read.
    bool valid = position < text.size();
    for (; valid && position < text.size(); ++position) {
        const char16_t unit = text.at(position).unicode();
        valid = unit >= u'0' && unit <= u'9';
        magnitude = magnitude * 10 + (unit - u'0');
        // Checking after each digit keeps magnitude within 64 bits; "-2147483648" reaches exactly
        // the limit and passes, "2147483648" fails.
        valid = valid && magnitude <= limit;
    }
    if (!valid)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}
