/*
 * Turns a title's score evidence into a chance: values lays the evidence out in the order of the
 * fitted names, and chance weighs each value and passes the sum through the logistic function.
 */
#include "coder/UTitleScore.h"

#include "coder/UTitleScoreWeights.h"

#include <algorithm>
#include <cmath>

// Weights pair with values by position, so the names must agree in order as well as count.
static_assert(kFittedScoreNames == TScoreEvidence::kNames,
              "the fitted weights are for other evidence: run scripts/fit-coder-score again");

// The final 1.0 carries the intercept weight.
std::array<double, TScoreEvidence::kNames.size()> TScoreEvidence::values() const {
    // Counts weigh by their order of magnitude: the tenth group says less than the second.
    return {titleCoverage,
            labelCoverage,
            labelHead,
            titleHead,
            std::clamp(margin, -1.0, 1.0),
            std::log1p(fullGroups),
            std::log1p(nearGroups),
            std::min(words, 5.0),
            unknownWords,
            occupationTitle,
            alternativeTitle,
            groupTitle,
            groupExample,
            description,
            first,
            arabic,
            ranking,
            std::log1p(support),
            fullShare,
            1.0};
}

double TScoreEvidence::chance() const {
    const auto x = values();
    double sum = 0;
    for (size_t i = 0; i < x.size(); ++i)
        sum += kFittedScoreWeights[i] * x[i];
    // A sum of 0 gives 0.5; 2 gives about 0.88.
    return 1.0 / (1.0 + std::exp(-sum));
}
