#include "coder/UTitleHead.h"

#include <string_view>

// The first place of each cut counts, unless it starts the label; so the end is the first place past the
// start where a cut stands that does not stand at the start too. The cuts are ASCII, and
// no other letter folds to theirs, so comparing ASCII letters without case is a
// case-insensitive search.
qsizetype englishHeadEnd(QStringView label) {
    static constexpr std::string_view cuts[] = {",", "(", ":", " of ", " for ", " in ", " - "};
    const auto lower = [](QChar c) { return c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + 0x20) : c.unicode(); };
    const auto standsAt = [&](std::string_view cut, qsizetype at) {
        const auto length = static_cast<qsizetype>(cut.size());
        if (at + length > label.size())
            return false;
        for (qsizetype i = 0; i < length; ++i)
            if (lower(label[at + i]) != char16_t(cut[static_cast<size_t>(i)]))
                return false;
        return true;
    };
    for (qsizetype at = 1; at < label.size(); ++at) {
        const char16_t c = label[at].unicode();
        if (c != u',' && c != u'(' && c != u':' && c != u' ')
            continue; // where every cut starts
        for (const std::string_view cut : cuts)
            if (standsAt(cut, at) && !standsAt(cut, 0))
                return at;
    }
    return label.size();
}
