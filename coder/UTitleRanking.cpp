#include "coder/UTitleRanking.h"

#include "coder/UTitleHead.h"
#include "coder/UTitleIndexBuild.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

// One word of a title being ranked. The indexed terms that agree with it (the same stem,
// or one the stem begins: a word cut short, "admin", "dev") are marked in fTermMarks while
// the title is ranked.
struct TTitleRanking::TQueryWord {
    QStringList stems;
    double weight = 1;       // rarer words weigh more
    int frequency = 0;       // labels holding the word
    int entries = 0;         // entries holding it, or the terms it begins
    bool found = false;      // some term of the index is the word or begins with it
    bool typed = false;      // the last word of a title still being typed: it may be the start of another
    QList<bool> cutShort;    // by stem: not a term of the index, so perhaps the start of one
    qsizetype start = 0;     // in the title
    TPhraseMask phrases = 0; // its stems'
    TWordMask bit = 0;       // its own
};

// What of the title agrees with an indexed term: the words that have it as their stem, or
// as a term their stem begins, and the phrases that match it. Kept together, since a
// row's words are read for both.
struct TTitleRanking::TTermMarks {
    TWordMask exact = 0;
    TWordMask prefix = 0;
    TPhraseMask phrases = 0;
};

// A stem of a title's word as the full-text query has it, with the entries it is found in:
// in a title or an alternative title, and in any column. A stem cut short that begins
// several terms is counted from their lists once it is needed, since one entry may hold
// more than one of them.
struct TTitleRanking::TPhrase {
    int terms = 0;
    std::array<std::optional<int>, 2> entries; // by whether descriptions count
};

// What BM25 weighs a query's rows by: its phrases, the columns searched, and how rare each
// phrase is among the entries.
struct TTitleRanking::TRelevanceQuery {
    TPhraseMask phrases = 0;
    bool descriptions = false;
    std::array<double, kMaxPhrases> idf{};
};

// How a text of an entry meets the title.
struct TTitleRanking::TLabelMatch {
    double score = 0;
    double titleCoverage = 0; // of the title's words, by weight
    double labelCoverage = 0; // of the text's words
    double head = 0;          // the text's word naming the occupation matched
    TWordMask words = 0;      // the title's words the text holds
};

// A candidate entry: its best text, and its score.
struct TTitleRanking::TEntryMatch {
    int entry = 0;
    int label = 0;
    TLabelMatch match;
    double score = 0; // its best text's, with a little for BM25 and for more texts agreeing
};

// What speaks for a unit group: its best text, its occupation with the best text of its own,
// and how many of its entries cover the whole title.
struct TTitleRanking::TGroupMatch {
    QString unitGroup;
    const TEntryMatch* best = nullptr;
    const TEntryMatch* occupation = nullptr;
    int support = 0;
    double fullWeight = 0; // of those entries, by how much of their text the title covers
    double ranking = 0;
};

namespace {

constexpr int kCandidateEntries = 200;
// BM25's constants, as FTS5 has them.
constexpr double kBm25K1 = 1.2;
constexpr double kBm25B = 0.75;
constexpr int kMaxMatches = 1000;
constexpr double kPrefixMatch = 0.8;
constexpr double kFullCoverage = 0.999;

// Scores of a text's kinds: the ILO's own examples and titles classified elsewhere are as
// good as a title, and say better where a title belongs than an alternative title, where
// the two disagree; a description or a task says less.
constexpr double kAlternativeFactor = 0.94;
constexpr double kDescriptionFactor = 0.4;
// A text's score: how much of the title it covers (rarer words weigh more), how much
// of the text the title covers, and whether the word naming the occupation is matched.
constexpr double kQueryCoverage = 0.5;
constexpr double kLabelCoverage = 0.25;
constexpr double kHead = 0.05;
// An entry's: its best text, BM25 over all its texts, more texts agreeing.
constexpr double kRelevance = 0.2;
constexpr double kAgreeingLabel = 0.85;
constexpr double kAgreementBonus = 0.02;
// A unit group's: its best entry, a little for each other entry covering the whole title,
// and for a group above it that matches too.
constexpr double kSupportBonus = 0.04;
constexpr int kMaxSupport = 3;
constexpr double kAncestorBonus = 0.05;
// An occupation is named for a group matched by its own texts only when its own text is
// nearly as good: "cleaner" is not "amusement park cleaner".
constexpr double kOccupationShare = 0.9;
// A one-word title is vague when texts of this many unit groups cover it whole and the
// first holds less than this share of them, each entry weighing by the square of how much
// of its text the title is ("driver" is all of "driver" and half of "bus driver"); a title
// is ambiguous when the first two groups are this close.
constexpr int kVagueGroups = 4;
constexpr double kVagueShare = 0.3;
constexpr double kVagueCeiling = 0.39;
constexpr double kNearTie = 0.02;
constexpr double kNearGroup = 0.95;

double kindFactor(TTitleIndex::TKind kind) {
    using TKind = TTitleIndex::TKind;
    switch (kind) {
    case TKind::Title:
    case TKind::Example:
    case TKind::Elsewhere: return 1.0;
    case TKind::Alternative: return kAlternativeFactor;
    case TKind::Task:
    case TKind::Description: return kDescriptionFactor;
    }
    return kDescriptionFactor;
}

// An FTS5 table of the index's entries, a row each, whose columns hold the terms of their
// labels' words: what the ranking's own BM25 and its lists of entries are checked and
// measured against.
std::unique_ptr<TTitleFullText> fullTextOf(const TTitleIndex& index) {
    std::vector<std::string> terms(static_cast<size_t>(index.termCount()));
    for (const auto& [term, id] : index.sortedTerms())
        terms[static_cast<size_t>(id)] = term.toStdString();
    auto table = std::make_unique<TTitleFullText>();
    table->beginRows();
    for (size_t id = 0; id < index.entries().size(); ++id) {
        const TTitleIndex::TEntry& entry = index.entries()[id];
        TTitleFullText::TRow row;
        for (int l = entry.firstLabel; l < entry.endLabel; ++l) {
            const TTitleIndex::TLabel& label = index.label(l);
            TTitleFullText::TColumn& column = row[static_cast<size_t>(TTitleIndex::column(label.kind))];
            for (int w = label.firstWord; w < label.endWord; ++w) {
                const TTitleIndex::TWordTerms& ids = index.wordTerms(w);
                for (size_t i = 0; i < ids.size() && ids[i] >= 0; ++i) {
                    column.terms += terms[static_cast<size_t>(ids[i])];
                    column.tokens.push_back({static_cast<int>(column.terms.size()), i > 0});
                }
            }
        }
        // The tokenizer knows a column by its text's place: each has its own.
        for (TTitleFullText::TColumn& column : row)
            column.text = QByteArray::fromStdString(column.terms);
        table->addRow(static_cast<int>(id), row);
    }
    table->endRows();
    return table;
}

} // namespace

// A word cut short stands for the words it begins from three letters, or two while it is
// being typed ("taxi dr").
qsizetype TTitleRanking::shortestPrefix(const TQueryWord& word) { return word.typed ? 2 : 3; }

TTitleRanking::TTitleRanking(std::shared_ptr<const TTitleIndex> index, std::unique_ptr<TTitleAnalyzer> analyzer)
    : fIndex(std::move(index)), fAnalyzer(std::move(analyzer)), fTermMarks(static_cast<size_t>(fIndex->termCount())),
      fEntryWords(fIndex->entries().size()) {}

std::unique_ptr<TTitleRanking> TTitleRanking::build(TSQLiteDatabase& database, std::optional<TKeptTexts> kept) {
    TTitleIndexBuild::TBuilt built = TTitleIndexBuild::build(database, std::move(kept));
    return std::make_unique<TTitleRanking>(std::move(built.index), std::move(built.analyzer));
}

TTitleRanking::TTitleRanking(const TTitleRanking& other)
    : TTitleRanking(other.fIndex, std::make_unique<TTitleAnalyzer>(*other.fAnalyzer)) {
    if (other.fFullText)
        fFullText = std::make_unique<TTitleFullText>(*other.fFullText);
}

void TTitleRanking::useFullTextRelevance() {
    if (!fFullText)
        fFullText = fullTextOf(*fIndex);
}

TTitleRanking::~TTitleRanking() = default;

void TTitleRanking::clearMarks() {
    for (int id : fMarkedTerms)
        fTermMarks[static_cast<size_t>(id)] = {};
    fMarkedTerms.clear();
    fPhrases.clear();
}

// Marks the terms a stem of a word agrees with: its own, and those it begins when the
// index does not hold it or the word is still being typed, found in the sorted terms (its
// own first).
void TTitleRanking::markTerms(const QString& stem, TQueryWord& word, TWordMask bit) {
    const bool cutShort = word.typed || !fIndex->holds(stem);
    word.cutShort.append(cutShort);
    const TPhraseMask phrase = fPhrases.size() < kMaxPhrases ? TPhraseMask(1) << fPhrases.size() : 0;
    word.phrases |= phrase;
    TPhrase& counted = fPhrases.emplace_back();
    int titledEntries = 0, entries = 0;
    const auto& sorted = fIndex->sortedTerms();
    for (auto it = std::lower_bound(sorted.cbegin(), sorted.cend(), std::make_pair(stem, -1));
         it != sorted.cend() && it->first.startsWith(stem); ++it) {
        const bool same = it->first.size() == stem.size();
        if (!same && (stem.size() < shortestPrefix(word) || !cutShort))
            break; // only a word cut short stands for the words it begins
        const auto id = static_cast<size_t>(it->second);
        word.found = true;
        TTermMarks& marks = fTermMarks[id];
        if (!marks.exact && !marks.prefix)
            fMarkedTerms.push_back(it->second);
        (same ? marks.exact : marks.prefix) |= bit;
        marks.phrases |= phrase;
        ++counted.terms;
        entries += fIndex->entryFrequency(it->second);
        titledEntries += fIndex->titledEntryFrequency(it->second);
        if (same)
            word.frequency = std::max(word.frequency, fIndex->labelFrequency(it->second));
        if (same || cutShort)
            word.entries += fIndex->entryFrequency(it->second);
    }
    if (counted.terms <= 1)
        counted.entries = {titledEntries, entries};
}

std::vector<TTitleRanking::TQueryWord> TTitleRanking::queryWords(const QString& title, TTitleInput input) {
    clearMarks();
    std::vector<TQueryWord> words;
    const double labels = static_cast<double>(std::max(fIndex->labelCount(), 1));
    const auto analysed = fAnalyzer->analyze(title, TTitleAnalyzer::TUse::Query);
    // The word being typed ends the text: no space, and no stop, after it.
    const bool typing = input == TTitleInput::Typing && !analysed.empty() &&
                        analysed.back().start + analysed.back().length == title.size();
    for (size_t i = 0; i < analysed.size(); ++i) {
        const bool typed = typing && analysed[i].start == analysed.back().start;
        QStringList stems = analysed[i].terms;
        if (typed) {
            // A word cut short may be cut before its stem ends: "managi" of "managing".
            const QString written = TTitleAnalyzer::normalize(title.sliced(analysed[i].start, analysed[i].length));
            if (!stems.contains(written))
                stems.append(written);
        }
        if (std::any_of(words.begin(), words.end(), [&](const TQueryWord& w) { return w.stems == stems; }))
            continue; // a word said twice counts once
        if (words.size() == kMaxQueryWords)
            break;
        const TWordMask bit = TWordMask(1) << words.size();
        TQueryWord word{stems, 1, 0, 0, false, typed, {}, analysed[i].start, 0, bit};
        for (const auto& stem : word.stems)
            markTerms(stem, word, bit);
        word.weight = std::log(1.0 + labels / (1.0 + word.frequency));
        words.push_back(std::move(word));
    }
    fTitleHead = words.empty() ? 0 : TWordMask(1) << headWordOf(title, words, TTitleAnalyzer::isArabic(title));
    return words;
}

// A stem as a quoted FTS5 string (quotes doubled), so that no text of the title acts as
// query syntax; a prefix also matches the terms it begins.
QString TTitleRanking::phraseQuery(const QString& stem, bool prefix) {
    QString quoted = stem;
    quoted.replace(u'"', QStringLiteral("\"\""));
    quoted = u'"' + quoted + u'"';
    return prefix ? quoted + u'*' : quoted;
}

QString TTitleRanking::matchExpression(const std::vector<const TQueryWord*>& words, bool all, bool descriptions) {
    QStringList groups;
    for (const TQueryWord* word : words) {
        QStringList stems;
        for (qsizetype i = 0; i < word->stems.size(); ++i)
            stems.append(phraseQuery(word->stems.at(i),
                                     word->cutShort.at(i) && word->stems.at(i).size() >= shortestPrefix(*word)));
        groups.append(u'(' + stems.join(QStringLiteral(" OR ")) + u')');
    }
    const QString expression = groups.join(all ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
    return descriptions ? expression : QStringLiteral("{title alternative} : (%1)").arg(expression);
}

// Marks in fEntryWords the entries that hold the marked terms to which bitsOf gives bits, in
// the columns searched, each with the bits of all its terms, and lists them as met.
template <typename TBitsOf> std::vector<int> TTitleRanking::markEntries(TBitsOf bitsOf, bool descriptions) {
    std::vector<int> marked;
    for (int term : fMarkedTerms)
        if (const TWordMask bits = bitsOf(fTermMarks[static_cast<size_t>(term)]))
            fIndex->postings().forEach(term, [&](int entry, bool titled) {
                if (!titled && !descriptions)
                    return;
                TWordMask& held = fEntryWords[static_cast<size_t>(entry)];
                if (!held)
                    marked.push_back(entry);
                held |= bits;
            });
    return marked;
}

// The entries that hold a phrase in the columns searched, each once, as FTS5 counts them
// for BM25.
int TTitleRanking::phraseEntries(TPhrase& phrase, TPhraseMask bit, bool descriptions) {
    std::optional<int>& holding = phrase.entries[static_cast<size_t>(descriptions)];
    if (!holding) {
        const std::vector<int> marked =
            markEntries([bit](const TTermMarks& marks) { return TWordMask((marks.phrases & bit) != 0); }, descriptions);
        for (int entry : marked)
            fEntryWords[static_cast<size_t>(entry)] = 0;
        holding = static_cast<int>(marked.size());
    }
    return *holding;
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
        candidates = bestMatches({found[0], found[1]}, true, false);
    if (candidates.empty())
        candidates = bestMatches(chosen, false, false);
    if (candidates.empty())
        candidates = bestMatches(chosen, false, true);
    return candidates;
}

// The best entries a query of the words finds. Every entry it finds is weighed, so that
// the best are kept whatever order the table finds them in.
std::vector<TTitleFullText::TMatch> TTitleRanking::bestMatches(const std::vector<const TQueryWord*>& words, bool all,
                                                               bool descriptions) {
    if (fFullText)
        return fFullText->match(matchExpression(words, all, descriptions), kCandidateEntries);
    TRelevanceQuery query;
    query.descriptions = descriptions;
    for (const TQueryWord* word : words)
        query.phrases |= word->phrases;
    const auto entries = static_cast<double>(fIndex->entries().size());
    for (TPhraseMask left = query.phrases; left; left &= left - 1) {
        const auto bit = static_cast<size_t>(std::countr_zero(left));
        const double holding =
            std::min(static_cast<double>(phraseEntries(fPhrases[bit], TPhraseMask(1) << bit, descriptions)), entries);
        // FTS5 keeps a word in more than half the entries from weighing against them.
        query.idf[bit] = std::max(std::log((entries - holding + 0.5) / (holding + 0.5)), 1e-6);
    }
    std::vector<TTitleFullText::TMatch> found;
    for (int entry : entriesHolding(words, all, descriptions))
        found.push_back({entry, relevance(entry, query)});
    const auto kept = std::min(found.size(), static_cast<size_t>(kCandidateEntries));
    std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(kept), found.end(),
                      [](const TTitleFullText::TMatch& a, const TTitleFullText::TMatch& b) {
                          return a.relevance != b.relevance ? a.relevance > b.relevance : a.row < b.row;
                      });
    found.resize(kept);
    return found;
}

// The entries that hold the words, every one of them or any, in their titles and alternative
// titles or in any text: those the words' full-text query finds. A word is held through any
// term marked for it, its own or one it begins.
std::vector<int> TTitleRanking::entriesHolding(const std::vector<const TQueryWord*>& words, bool all,
                                               bool descriptions) {
    TWordMask wanted = 0;
    for (const TQueryWord* word : words)
        wanted |= word->bit;
    std::vector<int> holding =
        markEntries([wanted](const TTermMarks& marks) { return (marks.exact | marks.prefix) & wanted; }, descriptions);
    const auto end = std::remove_if(holding.begin(), holding.end(), [&](int entry) {
        TWordMask& held = fEntryWords[static_cast<size_t>(entry)];
        const bool missing = all && held != wanted;
        held = 0;
        return missing;
    });
    holding.erase(end, holding.end());
    return holding;
}

// An entry's BM25 for a query, as FTS5 computes it from the table: each phrase's
// occurrences in the columns searched, weighed by column, against the entry's length in
// terms (every column's) and the average.
double TTitleRanking::relevance(int entry, const TRelevanceQuery& query) const {
    const TTitleIndex::TEntry& row = fIndex->entry(entry);
    std::array<double, kMaxPhrases> frequency{};
    for (int l = row.firstLabel; l < row.endLabel; ++l) {
        const TTitleIndex::TLabel& label = fIndex->label(l);
        const int column = TTitleIndex::column(label.kind);
        if (column == 2 && !query.descriptions)
            break; // the labels come column by column
        const double weight = TTitleFullText::kColumnWeights[static_cast<size_t>(column)];
        for (int w = label.firstWord; w < label.endWord; ++w) {
            const TTitleIndex::TWordTerms& ids = fIndex->wordTerms(w);
            if (ids[0] < 0)
                continue;
            // A word's two stems stand at one place: a phrase both match occurs there once.
            TPhraseMask matched = fTermMarks[static_cast<size_t>(ids[0])].phrases;
            if (ids[1] >= 0)
                matched |= fTermMarks[static_cast<size_t>(ids[1])].phrases;
            for (matched &= query.phrases; matched; matched &= matched - 1)
                frequency[static_cast<size_t>(std::countr_zero(matched))] += weight;
        }
    }
    const double average = std::max(fIndex->averageEntryTerms(), 1e-9);
    const double length = kBm25K1 * (1 - kBm25B + kBm25B * row.terms / average);
    double score = 0;
    for (TPhraseMask left = query.phrases; left; left &= left - 1) {
        const auto bit = static_cast<size_t>(std::countr_zero(left));
        score += query.idf[bit] * frequency[bit] * (kBm25K1 + 1) / (frequency[bit] + length);
    }
    return score;
}

std::vector<TTitleFullText::TMatch> TTitleRanking::candidates(const QString& title) {
    const auto words = queryWords(title, TTitleInput::Whole);
    return words.empty() ? std::vector<TTitleFullText::TMatch>() : findCandidates(words);
}

TTitleRanking::TLabelMatch TTitleRanking::labelMatch(const TTitleIndex::TLabel& label,
                                                     const std::vector<TQueryWord>& words) const {
    // Which title words the label holds, as bit masks, and how much of the label they cover.
    TWordMask exact = 0, prefix = 0;
    double labelCovered = 0, head = 0;
    for (int w = label.firstWord; w < label.endWord; ++w) {
        TWordMask wordExact = 0, wordPrefix = 0;
        for (int id : fIndex->wordTerms(w))
            if (id >= 0) {
                wordExact |= fTermMarks[static_cast<size_t>(id)].exact;
                wordPrefix |= fTermMarks[static_cast<size_t>(id)].prefix;
            }
        const double covered = wordExact ? 1.0 : wordPrefix ? kPrefixMatch : 0.0;
        labelCovered += covered;
        if (w - label.firstWord == label.head)
            head = covered;
        exact |= wordExact;
        prefix |= wordPrefix;
    }
    if (!exact && !prefix)
        return {};
    double titleWeight = 0, titleCovered = 0;
    for (size_t t = 0; t < words.size(); ++t) {
        const TWordMask bit = TWordMask(1) << t;
        titleWeight += words[t].weight;
        titleCovered += words[t].weight * ((exact & bit) ? 1.0 : (prefix & bit) ? kPrefixMatch : 0.0);
    }
    TLabelMatch match;
    match.titleCoverage = titleWeight > 0 ? titleCovered / titleWeight : 0;
    match.labelCoverage = labelCovered / static_cast<double>(label.endWord - label.firstWord);
    match.head = head;
    match.words = exact | prefix;
    match.score = kindFactor(label.kind) *
                  (kQueryCoverage * match.titleCoverage + kLabelCoverage * match.labelCoverage + kHead * head);
    return match;
}

// Each candidate entry: its best text, BM25 against the best entry's, and how many of its
// texts agree fully with the title.
std::vector<TTitleRanking::TEntryMatch> TTitleRanking::matchEntries(const std::vector<TTitleFullText::TMatch>& found,
                                                                    const std::vector<TQueryWord>& words) const {
    std::vector<TEntryMatch> entries;
    entries.reserve(found.size());
    const double bestRelevance = std::max(found.front().relevance, 1e-9);
    for (const auto& candidate : found) {
        const TTitleIndex::TEntry& entry = fIndex->entry(candidate.row);
        TEntryMatch matched{candidate.row, entry.firstLabel, {}, 0};
        int agreeing = 0;
        for (int label = entry.firstLabel; label < entry.endLabel; ++label) {
            const TLabelMatch match = labelMatch(fIndex->label(label), words);
            if (match.score > matched.match.score) {
                matched.match = match;
                matched.label = label;
            }
            agreeing += match.score >= kAgreeingLabel ? 1 : 0;
        }
        matched.score = matched.match.score + kRelevance * candidate.relevance / bestRelevance +
                        kAgreementBonus * std::min(std::max(agreeing - 1, 0), 3);
        entries.push_back(matched);
    }
    return entries;
}

// The unit groups the entries speak for, best first. An occupation speaks for its unit
// group; a group above the unit groups, a little, for each below it.
std::vector<TTitleRanking::TGroupMatch> TTitleRanking::matchGroups(const std::vector<TEntryMatch>& entries) const {
    const auto isBetter = [](const TEntryMatch& a, const TEntryMatch& b) {
        return a.score != b.score ? a.score > b.score : a.entry < b.entry;
    };
    QHash<QString, double> upperGroups; // by code
    QHash<QString, TGroupMatch> groups; // by unit group
    for (const TEntryMatch& matched : entries) {
        const TTitleIndex::TEntry& entry = fIndex->entry(matched.entry);
        if (!entry.occupation && entry.code.size() < 4) {
            double& score = upperGroups[entry.code];
            score = std::max(score, matched.score);
            continue;
        }
        // Equal scores go to the first in code order, as the entries are.
        TGroupMatch& group = groups[entry.code.left(4)];
        if (!group.best || isBetter(matched, *group.best))
            group.best = &matched;
        if (entry.occupation && (!group.occupation || isBetter(matched, *group.occupation)))
            group.occupation = &matched;
        if (matched.match.titleCoverage >= kFullCoverage) {
            ++group.support;
            group.fullWeight += matched.match.labelCoverage * matched.match.labelCoverage;
        }
    }
    std::vector<TGroupMatch> ranked;
    ranked.reserve(static_cast<size_t>(groups.size()));
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        TGroupMatch& group = *it;
        group.unitGroup = it.key();
        double ancestor = 0;
        for (qsizetype length = 1; length < 4; ++length)
            ancestor = std::max(ancestor, upperGroups.value(group.unitGroup.left(length)));
        group.ranking = group.best->score + kSupportBonus * std::min(std::max(group.support - 1, 0), kMaxSupport) +
                        kAncestorBonus * ancestor;
        if (group.occupation && group.occupation->score < kOccupationShare * group.best->score)
            group.occupation = nullptr;
        ranked.push_back(std::move(group));
    }
    std::sort(ranked.begin(), ranked.end(), [](const TGroupMatch& a, const TGroupMatch& b) {
        return a.ranking != b.ranking ? a.ranking > b.ranking : a.unitGroup < b.unitGroup;
    });
    return ranked;
}

TScoreEvidence TTitleRanking::evidence(const TGroupMatch& group, const std::vector<TGroupMatch>& groups,
                                       const std::vector<TQueryWord>& words, bool first) const {
    using TKind = TTitleIndex::TKind;
    const TLabelMatch& match = group.best->match;
    const TTitleIndex::TLabel& label = fIndex->label(group.best->label);
    const bool fromOccupation = fIndex->entry(group.best->entry).occupation;
    TScoreEvidence evidence;
    evidence.titleCoverage = match.titleCoverage;
    evidence.labelCoverage = match.labelCoverage;
    evidence.labelHead = match.head;
    evidence.ranking = group.ranking;
    evidence.first = first ? 1 : 0;
    evidence.support = group.support;
    double bestOther = 0;
    for (const TGroupMatch& other : groups) {
        if (other.unitGroup == group.unitGroup)
            continue;
        bestOther = std::max(bestOther, other.ranking);
        evidence.nearGroups += other.ranking >= kNearGroup * group.ranking ? 1 : 0;
    }
    evidence.margin = group.ranking - bestOther;
    evidence.occupationTitle = label.kind == TKind::Title && fromOccupation ? 1 : 0;
    evidence.groupTitle = label.kind == TKind::Title && !fromOccupation ? 1 : 0;
    evidence.alternativeTitle = label.kind == TKind::Alternative ? 1 : 0;
    evidence.groupExample = label.kind == TKind::Example || label.kind == TKind::Elsewhere ? 1 : 0;
    evidence.description = label.kind == TKind::Task || label.kind == TKind::Description ? 1 : 0;
    evidence.words = static_cast<double>(words.size());
    return evidence;
}

// The title's word naming the occupation: the first of an Arabic title, the last of an
// English one before "of", a comma and the like.
size_t TTitleRanking::headWordOf(const QString& title, const std::vector<TQueryWord>& words, bool arabic) {
    if (arabic)
        return 0;
    const qsizetype end = englishHeadEnd(title);
    size_t head = 0;
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i].start < end)
            head = i;
    return head;
}

TTitleRanking::TRanked TTitleRanking::rankGroups(const QString& title, int top, TTitleInput input) {
    TRanked ranked;
    const auto words = queryWords(title, input);
    if (words.empty())
        return ranked; // nothing but noise words
    const auto found = findCandidates(words);
    if (found.empty())
        return ranked;
    const std::vector<TEntryMatch> entries = matchEntries(found, words);
    const std::vector<TGroupMatch> groups = matchGroups(entries);
    if (groups.empty())
        return ranked; // only groups above the unit groups
    // What holds for every group: the title's word naming the occupation (the last of an
    // English title, the first of an Arabic one), how many words the classification lacks,
    // and how many groups cover the whole title.
    const bool arabic = TTitleAnalyzer::isArabic(title);
    const auto unknown = std::count_if(words.begin(), words.end(), [](const TQueryWord& w) { return !w.found; });
    const auto fullGroups = std::count_if(groups.begin(), groups.end(), [](const TGroupMatch& group) {
        return group.best->match.titleCoverage >= kFullCoverage;
    });
    double fullWeight = 0;
    for (const TGroupMatch& group : groups)
        fullWeight += group.fullWeight;
    const auto shareOf = [&](const TGroupMatch& group) { return fullWeight > 0 ? group.fullWeight / fullWeight : 0; };
    const size_t count = std::min(groups.size(), static_cast<size_t>(std::max(top, 0)));
    for (size_t i = 0; i < count; ++i) {
        const TGroupMatch& group = groups[i];
        TRankedGroup& out = ranked.groups.emplace_back();
        out.unitGroup = group.unitGroup;
        out.occupation = group.occupation ? group.occupation->entry : -1;
        out.label = group.occupation ? group.occupation->label : group.best->label;
        out.ranking = group.ranking;
        out.evidence = evidence(group, groups, words, i == 0);
        out.evidence.titleHead = (group.best->match.words & fTitleHead) ? 1 : 0;
        out.evidence.unknownWords = static_cast<double>(unknown) / static_cast<double>(words.size());
        out.evidence.fullGroups = static_cast<double>(fullGroups);
        out.evidence.arabic = arabic ? 1 : 0;
        out.evidence.fullShare = shareOf(group);
    }
    // A vague title is one generic word that texts of many groups cover, the first group's
    // no more than a few of them.
    ranked.needsDetail = words.size() == 1 && fullGroups >= kVagueGroups && shareOf(groups[0]) < kVagueShare;
    ranked.ambiguous = !ranked.needsDetail && groups.size() >= 2 && groups[0].ranking - groups[1].ranking < kNearTie;
    return ranked;
}

void TTitleRanking::rank(const QString& title, int top, TTitleInput input, TCodingResult& result) {
    const TRanked ranked = rankGroups(title, top, input);
    result.needsDetail = ranked.needsDetail;
    result.ambiguous = ranked.ambiguous;
    // The score is the group's chance of being right; a later group is never given more
    // than an earlier one, and a vague title's first group is a guess.
    double ceiling = ranked.needsDetail ? kVagueCeiling : 1.0;
    for (const TRankedGroup& group : ranked.groups) {
        const double chance = std::min(group.evidence.chance(), ceiling);
        ceiling = chance;
        result.suggestions.push_back({group.occupation >= 0 ? fIndex->entry(group.occupation).code : QString(),
                                      group.unitGroup, static_cast<int>(std::lround(100.0 * chance)),
                                      fIndex->labelText(fIndex->label(group.label))});
    }
}
