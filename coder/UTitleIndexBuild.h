#pragma once

#include "classification/UOccupation.h"
#include "coder/UTitleAnalyzer.h"
#include "coder/UTitleIndex.h"

#include <QHash>
#include <memory>
#include <optional>
#include <vector>

class TSQLiteDatabase;
class TSQLiteTable;
class TTextBlock;

// Builds the title coder's index: from the three titles and the short descriptions of
// every occupation and group, as records of the occupation table hold them, and the
// alternative titles of the optional table occupation_label, read from the open database,
// it analyses them and lists the entries that hold each term. The database's lock is held only while
// its rows are read; nothing is written beside it.
class TTitleIndexBuild {
public:
    struct TBuilt {
        std::shared_ptr<const TTitleIndex> index;
        // Holds the analyses of the indexed words, which queries repeat.
        std::unique_ptr<TTitleAnalyzer> analyzer;
    };
    // From records that their holder keeps (the tree's), whose blocks the index then shares
    // for the texts it keeps; without them, from the occupation table's texts read alone,
    // which the index copies. Raises ESQLiteException when the database cannot be read or
    // the index not built.
    static TBuilt build(TSQLiteDatabase& database, std::optional<TKeptTexts> kept = std::nullopt);

private:
    using TKind = TTitleIndex::TKind;

public:
    // Where a text of kept records lies: a block among the index's, 0 for none.
    struct TKeptText {
        std::uint32_t block = 0;
        TTextSlice slice;
    };
    // One text of a column of the entry (titles, alternative titles, descriptions), in its language.
    struct TColumnText {
        QString language;
        QString text;
        TKind kind;
        TKeptText kept;
    };

private:
    using TLanguageSlices = std::array<TTextSlice, 3>; // a column in ar, en and fr, in the rows' text block
    struct TLabelText;
    struct TEntryTexts;
    struct TPreparedColumn;

    TTitleIndexBuild();
    TBuilt run(TSQLiteDatabase& database, TKeptTexts records, bool shareTexts);
    std::vector<TEntryTexts> readEntries(TKeptTexts& records);
    std::unique_ptr<TSQLiteTable> alternativeTitles(TSQLiteDatabase& database);
    void readAlternatives(TSQLiteTable& labels, std::vector<TEntryTexts>& texts) const;
    void addRow(int entry, const TEntryTexts& texts, bool shareTexts);
    TPreparedColumn prepareColumn(int entry, const std::vector<TColumnText>& texts);
    void addNewWords();
    void addLabels(TPreparedColumn& prepared);
    int termId(const QString& term);
    void countEntries();
    template <typename THeld> void forEachHeldTerm(THeld held) const;
    void listEntries();
    void sortTerms();

    std::unique_ptr<TTitleIndex> fIndex = std::make_unique<TTitleIndex>();
    std::unique_ptr<TTitleAnalyzer> fAnalyzer = std::make_unique<TTitleAnalyzer>();
    // The labels' texts the index copies: the first of its blocks.
    std::shared_ptr<TTextBlock> fOwnTexts = std::make_shared<TTextBlock>();
    std::vector<std::shared_ptr<const TTextBlock>> fRecordBlocks; // the records' blocks, in their order
    QHash<QString, int> fEntryIds;                                // by code
    // By id of a word as written: its parts, a run of the index's parts of words.
    std::vector<std::pair<int, int>> fWordParts;
    std::vector<QString> fTerms;   // by id
    std::vector<int> fLastLabelOf; // by term id: the last label counted in its frequency
};
