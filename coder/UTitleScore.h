#pragma once

#include <array>
#include <string_view>

// What a careful coder looks at before trusting a unit group suggested for a title: how much
// of the title its best text covers, whether the word naming the occupation matched, how far
// ahead of the other groups it is, how many groups the title's words spread over, and what
// kind of text matched. The score is the chance, fitted offline on titles coded by people
// (scripts/fit-coder-score), that the group is right.
struct TScoreEvidence {
    double titleCoverage = 0; // of the title's words, rarer words weighing more
    double labelCoverage = 0; // of the matched text's words
    double labelHead = 0;     // the word naming the occupation in the matched text matched
    double titleHead = 0;     // the word naming the occupation in the title matched
    double margin = 0;        // its ranking score less the best other group's
    double fullGroups = 0;    // unit groups with a text covering the whole title
    double nearGroups = 0;    // other unit groups scored nearly as high
    double words = 0;         // the title's meaningful words
    double unknownWords = 0;  // the share of them no text of the classification holds
    double occupationTitle = 0, alternativeTitle = 0, groupTitle = 0, groupExample = 0, description = 0;
    double first = 0;   // ranked first
    double arabic = 0;  // the title is written in Arabic
    double ranking = 0; // the ranking score itself
    double support = 0; // the group's entries whose texts cover the whole title
    double fullShare =
        0; // their share of all entries covering the whole title, weighed by how much of their text it is

    // clang-format off
    static constexpr std::array<std::string_view, 20> kNames = {
        "title_coverage",
        "label_coverage",
        "label_head",
        "title_head",
        "margin",
        "full_groups",
        "near_groups",
        "words",
        "unknown_words",
        "occupation_title",
        "alternative_title",
        "group_title",
        "group_example",
        "description",
        "first",
        "arabic",
        "ranking",
        "support",
        "full_share",
        "bias",
    };
    // clang-format on
    // The values in the order of kNames; the bias is 1.
    std::array<double, kNames.size()> values() const;
    // The chance, from 0 to 1, that the group is right.
    double chance() const;
};
