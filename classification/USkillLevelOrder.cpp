#include "classification/USkillLevelOrder.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr qsizetype kPaddedLength = 7;
constexpr qsizetype kPackedLength = 8;

// The skill-level key of a code of at most eight ASCII characters, none of them NUL, as an
// integer whose order is the keys' ordinal order: the key's characters from the highest
// byte down, zero bytes after a shorter key sorting it first, as a shorter string does.
// Nothing for any other code.
std::optional<std::uint64_t> packedSkillLevelKey(QUtf8StringView code) {
    if (code.size() > kPackedLength)
        return std::nullopt;
    std::uint64_t key = 0;
    int shift = 56;
    for (qsizetype i = std::max(code.size(), kPaddedLength) - 1; i >= 0; --i, shift -= 8) {
        const auto byte = i < code.size() ? static_cast<unsigned char>(code.at(i)) : '0';
        if (byte == 0 || byte > 0x7F)
            return std::nullopt;
        key |= static_cast<std::uint64_t>(byte) << shift;
    }
    return key;
}

// Orders list by keys, one per record in list order.
template <class Key> void sortByKeys(TOccupationList& list, std::vector<Key> keys, bool ascending) {
    std::vector<std::pair<Key, size_t>> order;
    order.reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        order.emplace_back(std::move(keys[i]), i);
    const auto before = [ascending](const auto& item1, const auto& item2) {
        return ascending ? item1.first < item2.first : item2.first < item1.first;
    };
    std::sort(order.begin(), order.end(), before);
    TOccupationList sorted;
    sorted.reserve(list.size());
    for (const auto& item : order)
        sorted.push_back(std::move(list[item.second]));
    list = std::move(sorted);
}

// The keys of every record as integers; nothing when a code has no packed key.
std::optional<std::vector<std::uint64_t>> packedKeys(const TOccupationList& list) {
    std::vector<std::uint64_t> keys;
    keys.reserve(list.size());
    for (const auto& record : list) {
        const std::optional<std::uint64_t> key = packedSkillLevelKey(record->CodeUtf8());
        if (!key)
            return std::nullopt;
        keys.push_back(*key);
    }
    return keys;
}

} // namespace

QString skillLevelKey(const QString& code) {
    QString key = code.leftJustified(kPaddedLength, u'0');
    std::reverse(key.begin(), key.end());
    return key;
}

void sortBySkillLevel(TOccupationList& list, bool ascending) {
    if (std::optional<std::vector<std::uint64_t>> keys = packedKeys(list)) {
        sortByKeys(list, std::move(*keys), ascending);
        return;
    }
    sortBySkillLevelStrings(list, ascending);
}

void sortBySkillLevelStrings(TOccupationList& list, bool ascending) {
    std::vector<QString> keys;
    keys.reserve(list.size());
    for (const auto& record : list)
        keys.push_back(skillLevelKey(record->Code()));
    sortByKeys(list, std::move(keys), ascending);
}
