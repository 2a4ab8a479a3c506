// formatCount over any pattern, in UTF-8 or UTF-16, and any count. Besides the
// sanitizers it checks two things every pattern must keep: a text without % comes back
// unchanged, and filling in a count adds at most a three-digit width or the count's digits.

#include "core/UUtils.h"

#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

QString patternFrom(FuzzedDataProvider& provider) {
    const bool utf16 = provider.ConsumeBool();
    const std::vector<std::uint8_t> bytes = provider.ConsumeRemainingBytes<std::uint8_t>();
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QString units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.append(QChar(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8)));
    return units;
}

void fail(const char* what, const QString& pattern, int count, const QString& text) {
    std::fprintf(stderr, "%s\npattern: %s\ncount: %d\ntext: %s\n", what, qPrintable(pattern), count, qPrintable(text));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const int count = provider.ConsumeIntegral<int>();
    const QString pattern = patternFrom(provider);
    const QString text = formatCount(pattern, count);
    if (!pattern.contains(u'%') && text != pattern)
        fail("A pattern without % changed", pattern, count, text);
    // The one conversion filled in, at least two characters, becomes at most the widest
    // width (999) or a count's sign and digits (11).
    if (text.size() > pattern.size() + 999)
        fail("The text grew by more than one conversion can give", pattern, count, text);
    return 0;
}
