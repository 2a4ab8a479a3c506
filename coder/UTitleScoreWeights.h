// Written by scripts/fit-coder-score: the fitted weights of the coder's score, in the order
// of TScoreEvidence::kNames. Run the script again rather than editing them.
#pragma once

#include <array>
#include <string_view>

// clang-format off
inline constexpr std::array<std::string_view, 20> kFittedScoreNames = {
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
inline constexpr std::array<double, 20> kFittedScoreWeights = {
    2.0, // title_coverage
    0.5, // label_coverage
    0.5, // label_head
    0.5, // title_head
    6.0, // margin
    -0.8, // full_groups
    -0.5, // near_groups
    0.0, // words
    -1.0, // unknown_words
    0.2, // occupation_title
    0.0, // alternative_title
    0.0, // group_title
    0.0, // group_example
    -0.5, // description
    0.5, // first
    0.0, // arabic
    2.0, // ranking
    0.2, // support
    1.0, // full_share
    -3.5, // bias
};
// clang-format on
