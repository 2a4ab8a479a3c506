#pragma once

#include "coder/UTitleAnalyzer.h"
#include "coder/UTitleCoder.h"
#include "coder/UTitleFullText.h"
#include "coder/UTitleIndex.h"
#include "coder/UTitleScore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class TSQLiteDatabase;

// Ranks the unit groups of the index for a job title, on all that speaks for each: the
// titles, alternative titles and descriptions of its occupations, and its own title,
// examples, tasks and the titles other groups say are classified in it. The index's lists
// of entries by term find the entries that hold the title's words, and the best of them by
// BM25, computed from the index's term frequencies, are the candidates; each text of a candidate is
// scored by how much of the title it covers (rarer words weighing more), how much of the
// text the title covers and whether the word naming the occupation matched. A group is
// ranked by its best text, with a little more for the others that agree and for the groups
// above it; within it, its occupation with the best text of its own is named. One thread
// at a time.
class TTitleRanking {
public:
    // A unit group ranked for a title.
    struct TRankedGroup {
        QString unitGroup;
        int occupation = -1; // the entry of the occupation named, or -1 for none
        int label = -1;      // the text that matched best
        double ranking = 0;
        TScoreEvidence evidence;
    };
    struct TRanked {
        std::vector<TRankedGroup> groups; // best first; equal rankings in code order
        bool needsDetail = false;
        bool ambiguous = false;
    };

    TTitleRanking(std::shared_ptr<const TTitleIndex> index, std::unique_ptr<TTitleAnalyzer> analyzer);
    // The ranking over an index built from the database, or from records their holder keeps
    // and the database's alternative titles (TTitleIndexBuild). Raises ESQLiteException when the
    // database cannot be read.
    static std::unique_ptr<TTitleRanking> build(TSQLiteDatabase& database,
                                                std::optional<TKeptTexts> kept = std::nullopt);
    // Another ranking on the same index, for another thread.
    TTitleRanking(const TTitleRanking& other);
    ~TTitleRanking();
    TTitleRanking& operator=(const TTitleRanking&) = delete;

    const TTitleIndex& index() const { return *fIndex; }
    // The best `top` unit groups for a title that is not refused, with their evidence.
    TRanked rankGroups(const QString& title, int top, TTitleInput input);
    // The same as suggestions with their scores, and the title's flags.
    void rank(const QString& title, int top, TTitleInput input, TCodingResult& result);
    // The candidate entries for a title, the best by BM25 first.
    std::vector<TTitleFullText::TMatch> candidates(const QString& title);
    // Has an FTS5 table of the index find the entries a title matches and rank them by its
    // own BM25: what the ranking's own lists and BM25 are checked and measured against.
    void useFullTextRelevance();

private:
    struct TQueryWord;
    struct TLabelMatch;
    struct TEntryMatch;
    struct TGroupMatch;
    struct TPhrase;
    struct TRelevanceQuery;
    struct TTermMarks;
    using TWordMask = quint32; // bit i for the title's word i
    static constexpr size_t kMaxQueryWords = 32;
    // A phrase of the full-text query: a stem of a title's word. BM25 counts the first 64.
    using TPhraseMask = quint64;
    static constexpr size_t kMaxPhrases = 64;

    std::vector<TQueryWord> queryWords(const QString& title, TTitleInput input);
    static qsizetype shortestPrefix(const TQueryWord& word);
    static size_t headWordOf(const QString& title, const std::vector<TQueryWord>& words, bool arabic);
    void markTerms(const QString& stem, TQueryWord& word, TWordMask bit);
    void clearMarks();
    static QString phraseQuery(const QString& stem, bool prefix);
    static QString matchExpression(const std::vector<const TQueryWord*>& words, bool all, bool descriptions);
    template <typename TBitsOf> std::vector<int> markEntries(TBitsOf bitsOf, bool descriptions);
    int phraseEntries(TPhrase& phrase, TPhraseMask bit, bool descriptions);
    std::vector<TTitleFullText::TMatch> findCandidates(const std::vector<TQueryWord>& words);
    std::vector<TTitleFullText::TMatch> bestMatches(const std::vector<const TQueryWord*>& words, bool all,
                                                    bool descriptions);
    std::vector<int> entriesHolding(const std::vector<const TQueryWord*>& words, bool all, bool descriptions);
    double relevance(int entry, const TRelevanceQuery& query) const;
    TLabelMatch labelMatch(const TTitleIndex::TLabel& label, const std::vector<TQueryWord>& words) const;
    std::vector<TEntryMatch> matchEntries(const std::vector<TTitleFullText::TMatch>& found,
                                          const std::vector<TQueryWord>& words) const;
    std::vector<TGroupMatch> matchGroups(const std::vector<TEntryMatch>& entries) const;
    TScoreEvidence evidence(const TGroupMatch& group, const std::vector<TGroupMatch>& groups,
                            const std::vector<TQueryWord>& words, bool first) const;

    const std::shared_ptr<const TTitleIndex> fIndex;
    const std::unique_ptr<TTitleAnalyzer> fAnalyzer;
    std::unique_ptr<TTitleFullText> fFullText; // only when its ranking is asked for
    // While a title is ranked: by term id, what of the title agrees with the term; and
    // the ids marked.
    std::vector<TTermMarks> fTermMarks;
    std::vector<int> fMarkedTerms;
    std::vector<TPhrase> fPhrases;      // the title's, by phrase bit
    std::vector<TWordMask> fEntryWords; // by entry, while its entries are found: the words it holds
    TWordMask fTitleHead = 0;           // the title's word naming the occupation
};
