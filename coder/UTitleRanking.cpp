#include "coder/UTitleRanking.h"

#include "coder/UTitleCoder.h"

#include <algorithm>
#include <cmath>

// One word of a title being ranked. The indexed terms that agree with it (the same stem,
// or one the stem begins: a word cut short, "admin", "dev") are marked in fExactTerms and
// fPrefixTerms while the title is ranked.
struct TTitleRanking::TQueryWord {
    QStringList stems;
    double weight = 1;    // rarer words weigh more
    int frequency = 0;    // labels holding the word
    int entries = 0;      // entries holding it, or the terms it begins
    bool found = false;   // some term of the index is the word or begins with it
    QList<bool> cutShort; // by stem: not a term of the index, so perhaps the start of one
};

struct TTitleRanking::TScore {
    double score;
    int entry;
    int label;
};

namespace {

constexpr int kCandidateEntries = 200;
constexpr int kMaxMatches = 1000;
constexpr double kPrefixMatch = 0.8;

// Scores of a label's kinds: a description says less than a title.
constexpr double kAlternativeFactor = 0.97;
constexpr double kDescriptionFactor = 0.4;
// A label's score: how much of the title it covers (rarer words weigh more), how much
// of the label the title covers, and whether the word naming the occupation is matched.
constexpr double kQueryCoverage = 0.5;
constexpr double kLabelCoverage = 0.25;
constexpr double kHead = 0.15;
// An entry's: its best label, BM25 over all its texts, more labels agreeing.
constexpr double kRelevance = 0.1;
constexpr double kAgreeingLabel = 0.85;
constexpr double kAgreementBonus = 0.02;
// A unit group's title speaks for its occupations, a little less than their own titles.
constexpr double kInheritedFactor = 0.85;
constexpr double kAncestorBonus = 0.05;

} // namespace

TTitleRanking::TTitleRanking(std::shared_ptr<const TTitleIndex> index, std::unique_ptr<TTitleFullText> fullText,
                             std::unique_ptr<TTitleAnalyzer> analyzer)
    : fIndex(std::move(index)), fFullText(std::move(fullText)), fAnalyzer(std::move(analyzer)),
      fExactTerms(static_cast<size_t>(fIndex->termCount()), 0),
      fPrefixTerms(static_cast<size_t>(fIndex->termCount()), 0) {}

TTitleRanking::TTitleRanking(const TTitleRanking& other)
    : TTitleRanking(other.fIndex, std::make_unique<TTitleFullText>(*other.fFullText),
                    std::make_unique<TTitleAnalyzer>(*other.fAnalyzer)) {}

TTitleRanking::~TTitleRanking() = default;

void TTitleRanking::clearMarks() {
    for (int id : fMarkedTerms)
        fExactTerms[static_cast<size_t>(id)] = fPrefixTerms[static_cast<size_t>(id)] = 0;
    fMarkedTerms.clear();
}

// Marks the terms a stem of a word agrees with: its own, and those it begins when the
// index does not hold it, found in the sorted terms (its own first).
void TTitleRanking::markTerms(const QString& stem, TQueryWord& word, TWordMask bit) {
    const bool cutShort = !fIndex->holds(stem);
    word.cutShort.append(cutShort);
    const auto& sorted = fIndex->sortedTerms();
    for (auto it = std::lower_bound(sorted.cbegin(), sorted.cend(), std::make_pair(stem, -1));
         it != sorted.cend() && it->first.startsWith(stem); ++it) {
        const bool same = it->first.size() == stem.size();
        if (!same && (stem.size() < 3 || !cutShort))
            break; // only a word cut short stands for the words it begins
        const auto id = static_cast<size_t>(it->second);
        word.found = true;
        if (!fExactTerms[id] && !fPrefixTerms[id])
            fMarkedTerms.push_back(it->second);
        (same ? fExactTerms : fPrefixTerms)[id] |= bit;
        if (same)
            word.frequency = std::max(word.frequency, fIndex->labelFrequency(it->second));
        if (same || cutShort)
            word.entries += fIndex->entryFrequency(it->second);
    }
}

std::vector<TTitleRanking::TQueryWord> TTitleRanking::queryWords(const QString& title) {
    clearMarks();
    std::vector<TQueryWord> words;
    const double labels = static_cast<double>(std::max(fIndex->labelCount(), 1));
    for (const auto& analysed : fAnalyzer->analyze(title, TTitleAnalyzer::TUse::Query)) {
        if (std::any_of(words.begin(), words.end(), [&](const TQueryWord& w) { return w.stems == analysed.terms; }))
            continue; // a word said twice counts once
        if (words.size() == kMaxQueryWords)
            break;
        const TWordMask bit = TWordMask(1) << words.size();
        TQueryWord word{analysed.terms, 1, 0, 0, false, {}};
        for (const auto& stem : analysed.terms)
            markTerms(stem, word, bit);
        word.weight = std::log(1.0 + labels / (1.0 + word.frequency));
        words.push_back(std::move(word));
    }
    return words;
}

QString TTitleRanking::matchExpression(const std::vector<const TQueryWord*>& words, bool all, bool descriptions) {
    // Every stem becomes a quoted FTS5 string (quotes doubled), so no text of the title
    // acts as query syntax; a word cut short also matches the terms it begins.
    QStringList groups;
    for (const TQueryWord* word : words) {
        QStringList stems;
        for (qsizetype i = 0; i < word->stems.size(); ++i) {
            QString quoted = word->stems.at(i);
            quoted.replace(u'"', QStringLiteral("\"\""));
            quoted = u'"' + quoted + u'"';
            stems.append(word->cutShort.at(i) && word->stems.at(i).size() >= 3 ? quoted + u'*' : quoted);
        }
        groups.append(u'(' + stems.join(QStringLiteral(" OR ")) + u')');
    }
    const QString expression = groups.join(all ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    return descriptions ? expression : QStringLiteral("{title alternative} : (%1)").arg(expression);
}

std::vector<TTitleFullText::TMatch> TTitleRanking::findCandidates(const std::vector<TQueryWord>& words) {
    // BM25 is computed for every entry a query finds, so the query is chosen to find a
    // bounded number: the title's rarer words, or its two rarest together when even one
    // of them is everywhere. Titles and alternative titles first, descriptions when
    // those find nothing.
    std::vector<const TQueryWord*> found;
    for (const auto& word : words)
        if (word.found)
            found.push_back(&word);
    if (found.empty())
        return {};
    std::stable_sort(found.begin(), found.end(),
                     [](const TQueryWord* a, const TQueryWord* b) { return a->entries < b->entries; });
    std::vector<const TQueryWord*> chosen;
    int expected = 0;
    for (const TQueryWord* word : found)
        if (chosen.empty() || expected + word->entries <= kMaxMatches) {
            chosen.push_back(word);
            expected += word->entries;
        }
    std::vector<TTitleFullText::TMatch> candidates;
    if (expected > kMaxMatches && found.size() >= 2)
        candidates = fFullText->match(matchExpression({found[0], found[1]}, true, false), kCandidateEntries);
    if (candidates.empty())
        candidates = fFullText->match(matchExpression(chosen, false, false), kCandidateEntries);
    if (candidates.empty())
        candidates = fFullText->match(matchExpression(chosen, false, true), kCandidateEntries);
    return candidates;
}

QStringList TTitleRanking::matchEntries(const QString& title) {
    const auto words = queryWords(title);
    QStringList codes;
    if (words.empty())
        return codes;
    for (const auto& candidate : findCandidates(words))
        codes.append(fIndex->entry(candidate.row).code);
    return codes;
}

double TTitleRanking::labelScore(const TTitleIndex::TLabel& label, const std::vector<TQueryWord>& words) const {
    // Which title words the label holds, as bit masks, and how much of the label they cover.
    TWordMask exact = 0, prefix = 0;
    double labelCovered = 0, head = 0;
    for (int w = label.firstWord; w < label.endWord; ++w) {
        TWordMask wordExact = 0, wordPrefix = 0;
        for (int id : fIndex->wordTerms(w))
            if (id >= 0) {
                wordExact |= fExactTerms[static_cast<size_t>(id)];
                wordPrefix |= fPrefixTerms[static_cast<size_t>(id)];
            }
        const double covered = wordExact ? 1.0 : wordPrefix ? kPrefixMatch : 0.0;
        labelCovered += covered;
        if (w - label.firstWord == label.head)
            head = covered;
        exact |= wordExact;
        prefix |= wordPrefix;
    }
    if (!exact && !prefix)
        return 0;
    double titleWeight = 0, titleCovered = 0;
    for (size_t t = 0; t < words.size(); ++t) {
        const TWordMask bit = TWordMask(1) << t;
        titleWeight += words[t].weight;
        titleCovered += words[t].weight * ((exact & bit) ? 1.0 : (prefix & bit) ? kPrefixMatch : 0.0);
    }
    const double titleCoverage = titleWeight > 0 ? titleCovered / titleWeight : 0;
    const double labelCoverage = labelCovered / static_cast<double>(label.endWord - label.firstWord);
    using TKind = TTitleIndex::TKind;
    const double factor = label.kind == TKind::Title         ? 1.0
                          : label.kind == TKind::Alternative ? kAlternativeFactor
                                                             : kDescriptionFactor;
    return factor * (kQueryCoverage * titleCoverage + kLabelCoverage * labelCoverage + kHead * head);
}

// Each candidate entry: its best label, BM25 against the best entry's, and how many of
// its labels agree fully with the title. The groups' scores are kept by code.
std::vector<TTitleRanking::TScore> TTitleRanking::scoreEntries(const std::vector<TTitleFullText::TMatch>& found,
                                                               const std::vector<TQueryWord>& words,
                                                               QHash<QString, double>& groupScores) const {
    std::vector<TScore> entries;
    const double bestRelevance = std::max(found.front().relevance, 1e-9);
    for (const auto& candidate : found) {
        const TTitleIndex::TEntry& entry = fIndex->entry(candidate.row);
        double best = 0;
        int bestLabel = entry.firstLabel;
        int agreeing = 0;
        for (int label = entry.firstLabel; label < entry.endLabel; ++label) {
            const double score = labelScore(fIndex->label(label), words);
            if (score > best) {
                best = score;
                bestLabel = label;
            }
            agreeing += score >= kAgreeingLabel ? 1 : 0;
        }
        const double score = best + kRelevance * candidate.relevance / bestRelevance +
                             kAgreementBonus * std::min(std::max(agreeing - 1, 0), 3);
        entries.push_back({score, candidate.row, bestLabel});
        if (!entry.occupation)
            groupScores.insert(entry.code, score);
    }
    return entries;
}

// Occupations: their own labels, or a unit group's title a little lower, and a little
// more when a group above them matches too.
std::vector<TTitleRanking::TScore> TTitleRanking::scoreOccupations(const std::vector<TScore>& entries,
                                                                   const QHash<QString, double>& groupScores) const {
    QHash<int, TScore> ranked; // by entry
    const auto offer = [&](const TScore& candidate) {
        const auto it = ranked.find(candidate.entry);
        if (it == ranked.end())
            ranked.insert(candidate.entry, candidate);
        else if (candidate.score > it->score)
            *it = candidate;
    };
    for (const auto& candidate : entries) {
        const TTitleIndex::TEntry& entry = fIndex->entry(candidate.entry);
        if (entry.occupation)
            offer(candidate);
        else if (entry.code.size() == 4)
            for (int occupation = entry.firstOccupation; occupation < entry.endOccupation; ++occupation)
                offer({kInheritedFactor * candidate.score, occupation, candidate.label});
    }
    std::vector<TScore> occupations;
    occupations.reserve(static_cast<size_t>(ranked.size()));
    for (const auto& candidate : std::as_const(ranked)) {
        const QString& code = fIndex->entry(candidate.entry).code;
        double ancestor = 0;
        for (qsizetype length = 1; length <= 4; ++length)
            ancestor = std::max(ancestor, groupScores.value(code.left(length)));
        occupations.push_back({candidate.score + kAncestorBonus * ancestor, candidate.entry, candidate.label});
    }
    return occupations;
}

std::vector<TCodeSuggestion> TTitleRanking::rank(const QString& title, int top) {
    const auto words = queryWords(title);
    if (words.empty())
        return {}; // nothing but noise words
    const auto found = findCandidates(words);
    if (found.empty())
        return {};
    QHash<QString, double> groupScores; // by group code
    const std::vector<TScore> entries = scoreEntries(found, words, groupScores);
    std::vector<TScore> order = scoreOccupations(entries, groupScores);
    const auto byScoreThenCode = [&](const TScore& a, const TScore& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return fIndex->entry(a.entry).code < fIndex->entry(b.entry).code;
    };
    const size_t count = std::min(order.size(), static_cast<size_t>(std::max(top, 0)));
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(), byScoreThenCode);
    std::vector<TCodeSuggestion> suggestions;
    for (size_t i = 0; i < count; ++i) {
        const QString& code = fIndex->entry(order[i].entry).code;
        const int score = static_cast<int>(std::lround(100.0 * std::clamp(order[i].score, 0.0, 1.0)));
        suggestions.push_back({code, code.left(4), score, fIndex->labelText(fIndex->label(order[i].label))});
    }
    return suggestions;
}
