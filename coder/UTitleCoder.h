#pragma once

#include "classification/UCompactTexts.h"
#include "coder/UTitleAnalyzer.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <mutex>
#include <vector>

class TSQLiteDatabase;
class TSQLiteTable;
struct sqlite3;
struct sqlite3_stmt;
struct Fts5Tokenizer;

// One occupation suggested for a job title.
struct TCodeSuggestion {
    QString code;      // the seven-character occupation code
    QString unitGroup; // its first four characters
    int score = 0;     // 0 to 100
    QString label;     // the title or alternative title that matched best
    bool operator==(const TCodeSuggestion&) const = default;
};

// What coding one job title gave: suggestions, none, or a refusal with its reason.
struct TCodingResult {
    enum class TStatus { Coded, NoSuggestion, Refused };
    TStatus status = TStatus::NoSuggestion;
    QString reason; // why a title was refused
    std::vector<TCodeSuggestion> suggestions;
};

// Suggests occupations for a job title as people write it, in Arabic, English or French.
// Built once from the open database into an in-memory full-text index (nothing is written
// beside the database) of the three titles of every occupation and group, the alternative
// titles of the optional table occupation_label and, weighted low, the short descriptions.
// The database lock is held only while its rows are read. Building may run on a worker;
// code() may then be called from any thread, one call at a time.
class TTitleCoder {
public:
    static constexpr int kMaxTitleLength = 200; // characters

    // Reads the classification and builds the index. Raises ESQLiteException when the
    // database cannot be read.
    explicit TTitleCoder(TSQLiteDatabase& database);
    ~TTitleCoder();
    TTitleCoder& operator=(const TTitleCoder&) = delete;

    // Another coder with the same index and answers, so that two threads can code at
    // once; its index is a copy of this one's, not built again.
    std::unique_ptr<TTitleCoder> copy();

    // The best `top` occupations for a title, best first; equal scores in code order.
    TCodingResult code(const QString& title, int top = 3);
    // Why a title cannot be coded (empty, blank, too long, control characters), or an
    // empty text when it can.
    static QString refusal(const QString& title);

    int occupationCount() const { return fOccupationCount; }
    int labelCount() const;
    // What the build left out or found wanting, in English: an optional table of another
    // shape, a classification without occupations. The coder codes with the rest.
    const QStringList& warnings() const { return fWarnings; }
    // The bare full-text query of the ranking, for measuring it: the codes of the entries
    // whose texts best match a title, by BM25 alone.
    QStringList matchEntries(const QString& title);

private:
    friend class TestTitleCoder;
    // The texts a row is bound with for the index: its own, which the tokenizer knows by
    // their place, or copies, as SQLite could hand over, for the test that the build
    // then stops with a message.
    enum class TRowTexts { Own, Copies };
    TTitleCoder(TSQLiteDatabase& database, TRowTexts rowTexts);

    enum class TKind : unsigned char { Title, Alternative, Description };
    struct TEntry;
    struct TLabel;
    struct TQueryTerm;
    struct TCandidate;

    struct TEntryTexts;
    using TLanguageSlices = std::array<TTextSlice, 3>; // a column in ar, en and fr, in the rows' text block
    struct TIndexedColumn;
    struct TIndexedRow;
    struct TRowQueue;
    struct TTokenizerSource;
    struct TIndexBuild;

    TTitleCoder(const TTitleCoder& other); // under other's lock

    std::vector<TEntryTexts> readEntries(TSQLiteTable& rows, QHash<QString, int>& byCode,
                                         std::vector<TLanguageSlices>& descriptions);
    std::unique_ptr<TSQLiteTable> alternativeTitles(TSQLiteDatabase& database);
    static void readAlternatives(TSQLiteTable& labels, const QHash<QString, int>& byCode,
                                 std::vector<TEntryTexts>& texts);
    static void prepareColumn(TTitleAnalyzer& analyzer, int entry, TKind kind,
                              const std::vector<std::pair<QString, QString>>& texts, TIndexedColumn& column,
                              std::vector<QString>& newWords);
    static std::vector<std::pair<QString, QString>> languageTexts(TKind kind, const TTextBlock& block,
                                                                  const TLanguageSlices& slices);
    void prepareDescription(TRowQueue& queue, size_t entry);
    void addLabels(TKind kind, TIndexedColumn& column, const std::vector<std::pair<int, int>>& wordParts);
    void addWord(const std::vector<QStringList>& analysis, std::vector<std::pair<int, int>>& wordParts);
    void openConnection();
    void openIndex();
    void buildIndex(TSQLiteDatabase& database);
    bool awaitRow(TRowQueue& queue, size_t row);
    static bool claimDescription(TRowQueue& queue, size_t entry);
    void insertRows(TRowQueue& queue, sqlite3_stmt* insert);
    std::vector<TQueryTerm> queryTerms(const QString& title);
    static QString matchExpression(const std::vector<const TQueryTerm*>& words, bool all, bool descriptions);
    std::vector<TCandidate> findCandidates(const std::vector<TQueryTerm>& terms);
    std::vector<TCandidate> candidates(const QString& expression);
    double labelScore(const TLabel& label, const std::vector<TQueryTerm>& terms) const;
    int termId(const QString& term);
    const std::array<int, 2>& wordTerms(int labelWord) const {
        return fPartTerms[static_cast<size_t>(fLabelParts[static_cast<size_t>(labelWord)])];
    }
    static int tokenize(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int length,
                        int (*token)(void*, int, const char*, int, int, int));
    void execute(const char* sql);

    const TRowTexts fRowTexts = TRowTexts::Own;
    std::mutex fLock; // one call at a time: the analyzer and the connection are not shared
    TTitleAnalyzer fAnalyzer;
    std::unique_ptr<TTokenizerSource> fSource; // what the full-text table's tokenizer reads
    std::unique_ptr<TIndexBuild> fBuild;       // the build's state, until it is done
    std::vector<TEntry> fEntries;
    std::vector<TLabel> fLabels; // entry by entry; an entry's index is its row id in the index
    // The labels' texts in UTF-8, one after the other; shared with copies once built.
    std::shared_ptr<TTextBlock> fLabelTexts = std::make_shared<TTextBlock>();
    std::vector<int> fLabelParts;               // label by label, per word: its part of a word, in fPartTerms
    std::vector<std::array<int, 2>> fPartTerms; // by part of a word as written: its stems' term ids, -1 for none
    QHash<QString, int> fTermIds;
    std::vector<QString> fTerms;
    std::vector<std::pair<QString, int>> fSortedTerms; // for the terms a stem begins
    // While a title is coded: by term id, the title's words (bit i for word i) that have
    // it as their stem, or as a term their stem begins; and the ids marked.
    using TTermMask = quint32;
    static constexpr size_t kMaxQueryTerms = 32;
    std::vector<TTermMask> fExactTerms;
    std::vector<TTermMask> fPrefixTerms;
    std::vector<int> fMarkedTerms;
    std::vector<int> fDocumentFrequency; // by term id: how many labels hold the term
    std::vector<int> fEntryFrequency;    // by term id: how many entries
    int fOccupationCount = 0;
    QStringList fWarnings;
    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, ConnectionCloser> fIndex;
};
