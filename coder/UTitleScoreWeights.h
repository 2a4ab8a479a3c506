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
    0.0000, // title_coverage
    0.0000, // label_coverage
    0.0000, // label_head
    0.0000, // title_head
    2.9360, // margin
    -0.2656, // full_groups
    -0.5967, // near_groups
    0.3596, // words
    -0.0799, // unknown_words
    -0.5901, // occupation_title
    -1.0765, // alternative_title
    0.8859, // group_title
    -0.0973, // group_example
    0.9019, // description
    0.7884, // first
    -0.1473, // arabic
    5.5779, // ranking
    0.6854, // support
    -0.4370, // full_share
    -5.0023, // bias
};
// clang-format on
