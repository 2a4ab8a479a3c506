#pragma once

#include "coder/UTitleAnalyzer.h"
#include "coder/UTitleFullText.h"
#include "coder/UTitleIndex.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct TCodeSuggestion;

// Ranks the occupations of the index for a job title. The full-text table finds a bounded
// number of candidate entries by BM25; each is scored by its best label (how much of the
// title it covers, rarer words weighing more; how much of the label the title covers;
// whether the word naming the occupation is matched), BM25 and its agreeing labels. A
// unit group's title speaks for its occupations, a little below their own titles. One
// thread at a time.
class TTitleRanking {
public:
    TTitleRanking(std::shared_ptr<const TTitleIndex> index, std::unique_ptr<TTitleFullText> fullText,
                  std::unique_ptr<TTitleAnalyzer> analyzer);
    // Another ranking on the same index, for another thread.
    TTitleRanking(const TTitleRanking& other);
    ~TTitleRanking();
    TTitleRanking& operator=(const TTitleRanking&) = delete;

    const TTitleIndex& index() const { return *fIndex; }
    // The best `top` occupations for a title that is not refused, best first; equal
    // scores in code order.
    std::vector<TCodeSuggestion> rank(const QString& title, int top);
    // The codes of the entries whose texts best match a title, by BM25 alone.
    QStringList matchEntries(const QString& title);

private:
    struct TQueryWord;
    struct TScore;
    using TWordMask = quint32; // bit i for the title's word i
    static constexpr size_t kMaxQueryWords = 32;

    std::vector<TQueryWord> queryWords(const QString& title);
    void markTerms(const QString& stem, TQueryWord& word, TWordMask bit);
    void clearMarks();
    static QString matchExpression(const std::vector<const TQueryWord*>& words, bool all, bool descriptions);
    std::vector<TTitleFullText::TMatch> findCandidates(const std::vector<TQueryWord>& words);
    double labelScore(const TTitleIndex::TLabel& label, const std::vector<TQueryWord>& words) const;
    std::vector<TScore> scoreEntries(const std::vector<TTitleFullText::TMatch>& found,
                                     const std::vector<TQueryWord>& words, QHash<QString, double>& groupScores) const;
    std::vector<TScore> scoreOccupations(const std::vector<TScore>& entries,
                                         const QHash<QString, double>& groupScores) const;

    const std::shared_ptr<const TTitleIndex> fIndex;
    const std::unique_ptr<TTitleFullText> fFullText;
    const std::unique_ptr<TTitleAnalyzer> fAnalyzer;
    // While a title is ranked: by term id, the title's words that have it as their stem,
    // or as a term their stem begins; and the ids marked.
    std::vector<TWordMask> fExactTerms;
    std::vector<TWordMask> fPrefixTerms;
    std::vector<int> fMarkedTerms;
};
