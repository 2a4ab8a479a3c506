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
    2.2479, // margin
    -0.5326, // full_groups
    -0.4794, // near_groups
    0.3744, // words
    -0.8000, // unknown_words
    -0.5692, // occupation_title
    -1.4581, // alternative_title
    0.7976, // group_title
    0.0000, // group_example
    1.2265, // description
    0.9022, // first
    -0.6809, // arabic
    4.6368, // ranking
    1.3390, // support
    -0.2954, // full_share
    -4.2825, // bias
};
// clang-format on
