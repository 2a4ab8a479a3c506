#include "classification/USkillLevelOrder.h"

#include <algorithm>
#include <vector>

QString skillLevelKey(const QString& code) {
    QString key = code.leftJustified(7, u'0');
    std::reverse(key.begin(), key.end());
    return key;
}

void sortBySkillLevel(TOccupationList& list, bool ascending) {
    struct TKeyed {
        QString key;
        std::unique_ptr<TOccupation> record;
    };
    std::vector<TKeyed> keyed;
    keyed.reserve(list.size());
    for (auto& record : list)
        keyed.push_back({skillLevelKey(record->Code()), std::move(record)});
    const auto before = [ascending](const TKeyed& item1, const TKeyed& item2) {
        return ascending ? item1.key < item2.key : item2.key < item1.key;
    };
    std::sort(keyed.begin(), keyed.end(), before);
    for (size_t i = 0; i < keyed.size(); ++i)
        list[i] = std::move(keyed[i].record);
}
