#pragma once

#include "coder/UTitleLexicon.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct sb_stemmer;

// The analysis chain of the title coder, the same for what is indexed and for a query:
// words cut from the text, each folded (letter case, accents, Arabic letter variants,
// diacritics, tatweel, digits), stop and noise words dropped, then stemmed. A Latin word
// gets its English and its French Snowball stem (one term when they agree), an Arabic
// word a light stem that keeps a nisba's yaa, and a second one without a leading waw
// ("and") when three letters follow it, or else, for a feminine noun, its nisba
// (Snowball's Arabic stemmer strips a folded word and its unfolded spelling differently:
// شاحنة and شاحنه would not meet; and it takes the waw off وكيل, agent, but not off
// الوكيل). Not thread-safe: one analyzer per thread, or a lock around it.
class TTitleAnalyzer {
public:
    // One word of a text: its place in the text and the terms that stand for it.
    struct TWord {
        qsizetype start = 0; // in UTF-16 code units of the analysed text
        qsizetype length = 0;
        QStringList terms; // one or two stems, and a query's the lexicon's too; never empty
    };

    TTitleAnalyzer();
    // The same analyses and stems with stemmers of its own, for another thread.
    TTitleAnalyzer(const TTitleAnalyzer& other);
    TTitleAnalyzer(TTitleAnalyzer&& other) noexcept = default;
    ~TTitleAnalyzer();
    TTitleAnalyzer& operator=(const TTitleAnalyzer&) = delete;

    // The steps of the chain, in order.
    // 1. The words of a text as written: its runs of letters, digits and marks.
    static QStringList split(const QString& text);
    // 2. The text with every letter folded: lower case, no accents, no Arabic diacritics or
    // tatweel, one form of alef, yaa, haa, waw; Arabic-Indic and Persian digits as ASCII.
    static QString normalize(const QString& text);
    // 3. True for a word (already normalised) that says nothing about the occupation:
    // articles, prepositions, and job-advert words such as senior or full-time.
    static bool isNoise(const QString& normalizedWord);
    // Whether a text holds an Arabic letter: an Arabic title names its occupation first.
    static bool isArabic(QStringView text);
    // 4. The stems of one normalised word: Arabic, or English and French. An indexed
    // word's stems are remembered, so that queries need not stem them again; a query's are
    // not, so that coding many titles takes no more memory than coding one.
    enum class TUse { Index, Query };
    QStringList stems(const QString& normalizedWord, TUse use = TUse::Index);

    // The words of a text that carry meaning, in text order, through the whole chain.
    // Indexed texts are remembered, so that their words are analysed once. A query's words
    // get the stems the lexicon links with theirs as further alternatives.
    std::vector<TWord> analyze(const QString& text, TUse use = TUse::Index);

private:
    // The index build analyses the words of what it indexes through these.
    friend class TTitleIndexBuild;
    // An indexed text's words as written, in text order: each with its place and the id
    // of its analysis. The same word as written has the same id; ids count from 0.
    struct TWrittenWord {
        qsizetype start = 0;
        qsizetype length = 0;
        int id = 0;
    };
    void writtenWords(const QString& text, std::vector<TWrittenWord>& words);
    // The terms of each meaningful part of a word as written (none for a noise word).
    const std::vector<QStringList>& analysis(int id) const { return fAnalyses[static_cast<size_t>(id)]; }
    // How many words as written have an analysis: their ids are 0 to wordCount() - 1.
    int wordCount() const { return static_cast<int>(fAnalyses.size()); }

    // The terms of each meaningful part of one word as written.
    std::vector<QStringList> wordTerms(const QString& word, TUse use);

    struct StemmerDeleter {
        void operator()(sb_stemmer* stemmer) const;
    };
    std::unique_ptr<sb_stemmer, StemmerDeleter> fEnglish;
    std::unique_ptr<sb_stemmer, StemmerDeleter> fFrench;
    // Titles repeat their words: each word as written is analysed once, its analysis kept
    // by id. The words as written and their ids: their letters in one block, found by an
    // open-addressing table, since every word of every indexed text is looked up.
    class TWordTable {
    public:
        int find(QStringView word) const; // -1 when absent
        int add(QStringView word);        // a word not yet in the table: its new id
        int size() const { return static_cast<int>(fSpans.size()); }

    private:
        size_t slotOf(QStringView word, size_t hash) const; // where it is, or an empty slot
        void grow();
        std::vector<char16_t> fLetters;
        std::vector<std::pair<size_t, size_t>> fSpans; // by id: start and length in fLetters
        std::vector<size_t> fHashes;                   // by id
        std::vector<int> fSlots;                       // ids, -1 for none; a power of two long
    };
    TWordTable fWordIds;
    std::vector<std::vector<QStringList>> fAnalyses;
    QHash<QString, QStringList> fStemCache;
    TTitleLexicon fLexicon; // its stems are made by the members above
};
