#pragma once

#include "classification/UCompactTexts.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The parts of the labels' words, one for each word of every label, the index's largest
// array: in 16 bits while every part's id fits, as for the tens of thousands of distinct
// words of a classification in three languages, in 32 from the first that does not.
class TLabelParts {
public:
    void push_back(int part) {
        if (!fWide && part <= 0xFFFF) {
            fNarrow.push_back(static_cast<std::uint16_t>(part));
            return;
        }
        if (!fWide) {
            fWidened.assign(fNarrow.begin(), fNarrow.end());
            fNarrow = {};
            fWide = true;
        }
        fWidened.push_back(static_cast<std::uint32_t>(part));
    }
    int operator[](std::size_t word) const { return fWide ? static_cast<int>(fWidened[word]) : fNarrow[word]; }
    std::size_t size() const { return fWide ? fWidened.size() : fNarrow.size(); }

private:
    bool fWide = false;
    std::vector<std::uint16_t> fNarrow;
    std::vector<std::uint32_t> fWidened;
};

// Which entries hold each term, and whether in a title or an alternative title: what a
// title's words find their entries by. A term's entries ascend, each written as its distance
// from the one before, doubled, plus one when the term is in its titles, in groups of seven
// bits (LEB128): a byte or two an entry.
class TTermPostings {
public:
    // Calls found(entry, titled) for every entry holding the term, in entry order.
    template <typename TFound> void forEach(int term, TFound found) const {
        const std::uint8_t* byte = fBytes.data() + fStarts[static_cast<std::size_t>(term)];
        const std::uint8_t* const end = fBytes.data() + fStarts[static_cast<std::size_t>(term) + 1];
        int entry = -1;
        while (byte < end) {
            std::uint32_t value = 0;
            for (int shift = 0;; shift += 7) {
                value |= static_cast<std::uint32_t>(*byte & 0x7F) << shift;
                if (!(*byte++ & 0x80))
                    break;
            }
            entry += static_cast<int>(value >> 1);
            found(entry, (value & 1) != 0);
        }
    }

private:
    friend class TTitleIndexBuild;
    std::vector<std::uint32_t> fStarts; // by term id, and one more: where its entries begin in fBytes
    std::vector<std::uint8_t> fBytes;
};

// What the title coder knows of the classification once its index is built: the entries
// (occupations and groups) in code order, their labels (titles, alternative titles and
// descriptions) with the terms of their words, and how often each term occurs. Built by
// TTitleIndexBuild and not changed after, so coders on several threads share one.
class TTitleIndex {
public:
    // What a label is to its entry. A group's examples and the titles that other groups'
    // definitions say are classified in it are titles of the group; its tasks and any
    // description say less.
    enum class TKind : unsigned char { Title, Alternative, Example, Elsewhere, Task, Description };

    struct TEntry {
        QString code;
        bool occupation = false;
        // For a group: its occupations, a run of the entries.
        int firstOccupation = 0;
        int endOccupation = 0;
        // Its labels, a run of the labels, column by column.
        int firstLabel = 0;
        int endLabel = 0;
        int terms = 0; // its length for BM25: a term for each word of its labels that has one
    };

    // One indexed text: a title, an alternative title or a description of an entry.
    struct TLabel {
        int entry = 0;
        TKind kind = TKind::Title;
        int firstWord = 0; // its words, a run of the labels' words
        int endWord = 0;
        int head = -1;           // the word that names the occupation, counted from the first
        std::uint32_t block = 0; // where its text lies: one of the index's text blocks
        TTextSlice text;
    };

    // A word's terms: the ids of its one or two stems, -1 for none.
    using TWordTerms = std::array<int, 2>;

    const std::vector<TEntry>& entries() const { return fEntries; }
    const TEntry& entry(int id) const { return fEntries[static_cast<size_t>(id)]; }
    const TLabel& label(int id) const { return fLabels[static_cast<size_t>(id)]; }
    int labelCount() const { return static_cast<int>(fLabels.size()); }
    QString labelText(const TLabel& label) const {
        return QString::fromUtf8(fTextBlocks[label.block]->text(label.text));
    }
    // The terms of a word of the labels, by its place among the labels' words.
    const TWordTerms& wordTerms(int labelWord) const {
        return fPartTerms[static_cast<size_t>(fLabelParts[static_cast<size_t>(labelWord)])];
    }

    int termCount() const { return static_cast<int>(fSortedTerms.size()); }
    bool holds(const QString& term) const { return fTermIds.contains(term); }
    // Every term with its id, in code unit order: the terms a stem begins follow it.
    const std::vector<std::pair<QString, int>>& sortedTerms() const { return fSortedTerms; }
    // How many labels hold a term, how many entries, and how many entries in a title or an
    // alternative title (an entry's first two columns).
    int labelFrequency(int term) const { return fLabelFrequency[static_cast<size_t>(term)]; }
    int entryFrequency(int term) const { return fEntryFrequency[static_cast<size_t>(term)]; }
    int titledEntryFrequency(int term) const { return fTitledEntryFrequency[static_cast<size_t>(term)]; }
    double averageEntryTerms() const { return fAverageEntryTerms; }
    const TTermPostings& postings() const { return fPostings; }
    // The column of its entry that holds a kind of label: titles, alternative titles and the
    // like, descriptions and tasks.
    static int column(TKind kind) {
        return kind == TKind::Title ? 0 : kind == TKind::Task || kind == TKind::Description ? 2 : 1;
    }

    int occupationCount() const { return fOccupationCount; }
    // What the build left out or found wanting, in English.
    const QStringList& warnings() const { return fWarnings; }

private:
    friend class TTitleIndexBuild;

    std::vector<TEntry> fEntries;
    std::vector<TLabel> fLabels; // entry by entry
    // The labels' texts in UTF-8: the first block holds those the index copied, one after
    // the other; the others are the blocks of records that their holder keeps, shared.
    std::vector<std::shared_ptr<const TTextBlock>> fTextBlocks;
    TLabelParts fLabelParts;            // label by label, per word: its part of a word as written, in fPartTerms
    std::vector<TWordTerms> fPartTerms; // by part of a word as written
    QHash<QString, int> fTermIds;
    std::vector<std::pair<QString, int>> fSortedTerms;
    std::vector<int> fLabelFrequency;       // by term id
    std::vector<int> fEntryFrequency;       // by term id
    std::vector<int> fTitledEntryFrequency; // by term id
    TTermPostings fPostings;
    double fAverageEntryTerms = 0;
    int fOccupationCount = 0;
    QStringList fWarnings;
};
