#include "coder/UTitleIndexBuild.h"

#include "classification/USQLiteDatabase.h"
#include "coder/UTitleHead.h"

#include <QStringEncoder>
#include <algorithm>
#include <numeric>

// The texts of one entry as read. They stay in the UTF-8 of their rows until the entry's
// row is added, so that they are not held a second time, in UTF-16, while the index is built.
// A text of the table of labels, in the UTF-8 of its row, with its language and kind.
struct TTitleIndexBuild::TLabelText {
    QString language;
    QByteArrayView utf8;
    TKind kind;
};

struct TTitleIndexBuild::TEntryTexts {
    std::uint32_t block = 0;        // its record's text block, in fRecordBlocks
    TLanguageSlices titles;         // in that block
    TLanguageSlices description;    // the same
    std::vector<TLabelText> labels; // from the table of labels: alternative titles, examples, tasks
};

// One column of a row, its labels joined in one text whose words are found once, then
// shared out to the labels.
struct TTitleIndexBuild::TPreparedColumn {
    struct TPendingLabel {
        qsizetype start;   // in the column's text, in UTF-16 code units
        qsizetype headEnd; // where the words naming the occupation end; -1: the first word names it
        TTitleIndex::TLabel label;
        int words = 0;
        int wordsBeforeHeadEnd = 0;
    };
    QByteArray text; // the labels in UTF-8, a line each
    std::vector<TPendingLabel> labels;
    std::vector<TTitleAnalyzer::TWrittenWord> words;
};

namespace {

const QString kLanguages[] = {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("fr")};
constexpr std::string_view kLanguageCodes[] = {"ar", "en", "fr"};

// A description's first sentence says what the work is; the rest adds more words than
// meaning, and would make the index several times larger. It is cut from the UTF-8 text
// as read, so that the rest is never converted: every stop but the Arabic question mark
// is ASCII, which UTF-8 never uses inside another character.
QString firstSentence(QByteArrayView text) {
    const auto prefix = [&](qsizetype end) { return QString::fromUtf8(text.first(end)); };
    static constexpr auto kStops = [] {
        std::array<bool, 256> stops{};
        for (const unsigned char c : {'!', '?', '\n', '.', '\xD8'})
            stops[c] = true;
        return stops;
    }();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!kStops[static_cast<unsigned char>(c)])
            continue;
        if (c == '!' || c == '?' || c == '\n')
            return prefix(i);
        if (c == '\xD8') {
            if (i + 1 < text.size() && text[i + 1] == '\x9F') // U+061F
                return prefix(i);
            continue;
        }
        if (i + 1 == text.size())
            return prefix(i);
        const QByteArrayView next = text.sliced(i + 1, std::min<qsizetype>(4, text.size() - i - 1));
        const bool spaceFollows =
            uchar(next[0]) < 0x80 ? QChar::isSpace(char32_t(next[0])) : QString::fromUtf8(next).front().isSpace();
        if (spaceFollows)
            return prefix(i);
    }
    return QString::fromUtf8(text);
}

using TColumnText = TTitleIndexBuild::TColumnText;

// The kind a row of the table of labels gives, as the importers write it; any other is an
// alternative title.
TTitleIndex::TKind labelKind(QByteArrayView kind) {
    using TKind = TTitleIndex::TKind;
    return kind == "example"     ? TKind::Example
           : kind == "elsewhere" ? TKind::Elsewhere
           : kind == "task"      ? TKind::Task
                                 : TKind::Alternative;
}

// A column's texts in the three languages; a description cut from the rows' UTF-8, so
// that only its first sentence is converted. keptBlock is the block's place among the
// index's blocks, 0 when the index copies what it keeps.
std::vector<TColumnText> languageTexts(TTitleIndex::TKind kind, const TTextBlock& block, std::uint32_t keptBlock,
                                       const std::array<TTextSlice, 3>& slices) {
    std::vector<TColumnText> texts;
    texts.reserve(std::size(kLanguages));
    for (size_t language = 0; language < std::size(kLanguages); ++language) {
        const QUtf8StringView text = block.text(slices[language]);
        const QByteArrayView utf8(text.data(), text.size());
        texts.push_back({kLanguages[language],
                         kind == TTitleIndex::TKind::Description ? firstSentence(utf8) : QString::fromUtf8(utf8),
                         kind,
                         {keptBlock, slices[language]}});
    }
    return texts;
}

// Where a label's UTF-8 lies in the kept text it was cut from: its text trimmed, and a
// description's cut short, begins there after spaces alone. None when the text was not
// valid UTF-8, and its label's UTF-8 therefore differs from it.
std::optional<TTextSlice> keptSlice(const TTextBlock& block, TTextSlice kept, std::string_view label) {
    const QUtf8StringView whole = block.text(kept);
    const size_t start = std::string_view(whole.data(), size_t(whole.size())).find(label);
    if (start == std::string_view::npos)
        return std::nullopt;
    return TTextSlice{kept.offset + static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(label.size())};
}

} // namespace

TTitleIndexBuild::TTitleIndexBuild() = default;

TTitleIndexBuild::TBuilt TTitleIndexBuild::build(TSQLiteDatabase& database, std::optional<TKeptTexts> kept) {
    if (kept)
        return TTitleIndexBuild().run(database, std::move(*kept), true);
    // Without them, the records' texts are read alone, in the fields' order, and go once the
    // index is built: what it keeps of them it copies.
    TKeptTexts read;
    {
        const auto rows = database.GetTable(
            QStringLiteral("select code, ar_title, en_title, fr_title, ar_description, en_description, fr_description "
                           "from occupation"));
        read.reserve(static_cast<size_t>(rows->RowCount()));
        for (; !rows->Eof(); rows->Next()) {
            TOccupation::TTexts::TSlices slices{};
            for (size_t field = TOccupation::txCode; field <= TOccupation::txFrenshDescription; ++field)
                slices[field] = rows->FieldSlice(static_cast<int>(field));
            read.emplace_back(rows->Texts(), slices);
        }
    }
    return TTitleIndexBuild().run(database, std::move(read), false);
}

TTitleIndexBuild::TBuilt TTitleIndexBuild::run(TSQLiteDatabase& database, TKeptTexts records, bool shareTexts) {
    fIndex->fTextBlocks.push_back(fOwnTexts);
    std::vector<TEntryTexts> texts = readEntries(records);
    if (fIndex->fOccupationCount == 0)
        fIndex->fWarnings.append(records.empty()
                                     ? QStringLiteral("the occupation table is empty: no title can be coded")
                                     : QStringLiteral("the occupation table holds no occupation (no code "
                                                      "of seven characters): no title can be coded"));
    records = {}; // the blocks stay, with what was read of them
    if (shareTexts)
        fIndex->fTextBlocks.insert(fIndex->fTextBlocks.end(), fRecordBlocks.begin(), fRecordBlocks.end());
    // Each statement holds the database's lock only while its rows are read.
    const std::unique_ptr<TSQLiteTable> alternatives = alternativeTitles(database);
    if (alternatives)
        readAlternatives(*alternatives, texts); // the table is kept while its texts are added
    size_t labels = 0;
    for (const TEntryTexts& entry : texts)
        labels += entry.titles.size() + entry.labels.size() + entry.description.size();
    fIndex->fLabels.reserve(labels);
    for (size_t entry = 0; entry < texts.size(); ++entry)
        addRow(static_cast<int>(entry), texts[entry], shareTexts);
    fRecordBlocks.clear();
    fOwnTexts->fit();
    countEntries();
    listEntries();
    sortTerms();
    return {std::move(fIndex), std::move(fAnalyzer)};
}

std::vector<TTitleIndexBuild::TEntryTexts> TTitleIndexBuild::readEntries(TKeptTexts& records) {
    // In code order, the bytes of their UTF-8 compared: a group's occupations follow it. The
    // records come in the order of their holder, or of the table, which is not sorted for it.
    std::stable_sort(records.begin(), records.end(), [](const TOccupation::TTexts& a, const TOccupation::TTexts& b) {
        const auto bytes = [](const TOccupation::TTexts& texts) {
            const QUtf8StringView code = texts.utf8(TOccupation::txCode);
            return std::string_view(code.data(), size_t(code.size()));
        };
        return bytes(a) < bytes(b);
    });
    std::vector<TTitleIndex::TEntry>& entries = fIndex->fEntries;
    std::vector<TEntryTexts> texts;
    for (const TOccupation::TTexts& record : records) {
        const QString code = record.text(TOccupation::txCode).trimmed();
        const bool occupation = code.size() == 7;
        if ((!occupation && (code.isEmpty() || code.size() > 4)) || fEntryIds.contains(code))
            continue;
        fEntryIds.insert(code, static_cast<int>(entries.size()));
        entries.push_back({code, occupation, 0, 0, 0, 0});
        TEntryTexts& entry = texts.emplace_back();
        if (fRecordBlocks.empty() || fRecordBlocks.back() != record.block())
            fRecordBlocks.push_back(record.block()); // a query's records share one, in a row
        entry.block = static_cast<std::uint32_t>(fRecordBlocks.size() - 1);
        for (size_t language = 0; language < std::size(kLanguages); ++language) {
            entry.titles[language] = record.slice(TOccupation::txArabicTitle + language);
            entry.description[language] = record.slice(TOccupation::txArabicDescription + language);
        }
    }

    // A group's occupations follow it in code order.
    for (size_t i = 0; i < entries.size(); ++i) {
        TTitleIndex::TEntry& entry = entries[i];
        fIndex->fOccupationCount += entry.occupation ? 1 : 0;
        if (entry.occupation)
            continue;
        size_t end = i + 1;
        while (end < entries.size() && entries[end].code.startsWith(entry.code))
            ++end;
        entry.firstOccupation = static_cast<int>(i + 1);
        entry.endOccupation = static_cast<int>(end);
    }
    return texts;
}

// The optional table of alternative titles, read whole; none, with a warning, when it
// lacks a column read or cannot be read: the titles alone still code.
std::unique_ptr<TSQLiteTable> TTitleIndexBuild::alternativeTitles(TSQLiteDatabase& database) {
    const QString table = QStringLiteral("occupation_label");
    if (!database.TableExists(table))
        return nullptr;
    const QString unused = QStringLiteral(": its alternative titles are not used");
    QStringList& warnings = fIndex->fWarnings;
    try {
        const auto columns = database.GetTable(QStringLiteral("select lower(name) from pragma_table_info(?)"), {table});
        QStringList names;
        for (; !columns->Eof(); columns->Next())
            names.append(columns->FieldAsString(0));
        for (const QString& column : {QStringLiteral("code"), QStringLiteral("lang"), QStringLiteral("label")})
            if (!names.contains(column)) {
                warnings.append(QStringLiteral("the table %1 has no column %2").arg(table, column) + unused);
                return nullptr;
            }
        // Older files have no kind: every label is an alternative title.
        return database.GetTable(names.contains(QStringLiteral("kind"))
                                     ? QStringLiteral("select code, lang, label, kind from occupation_label")
                                     : QStringLiteral("select code, lang, label, '' from occupation_label"));
    } catch (const ESQLiteException&) {
        warnings.append(QStringLiteral("the table %1 cannot be read").arg(table) + unused);
        return nullptr;
    }
}

void TTitleIndexBuild::readAlternatives(TSQLiteTable& labels, std::vector<TEntryTexts>& texts) const {
    // An entry's alternative titles mostly follow each other: a code written as the one
    // before is the same entry. The language codes read are mostly the shared texts.
    QByteArrayView lastCode;
    int entry = -1;
    for (bool first = true; !labels.Eof(); labels.Next(), first = false) {
        const QByteArrayView code = labels.FieldAsUtf8(0);
        if (first || code != lastCode) {
            lastCode = code;
            const auto found = fEntryIds.constFind(QString::fromUtf8(code).trimmed());
            entry = found != fEntryIds.cend() ? *found : -1;
        }
        if (entry < 0)
            continue;
        const QByteArrayView language = labels.FieldAsUtf8(1);
        const auto known = std::find(std::begin(kLanguageCodes), std::end(kLanguageCodes),
                                     std::string_view(language.data(), size_t(language.size())));
        texts[static_cast<size_t>(entry)].labels.push_back({known != std::end(kLanguageCodes)
                                                                ? kLanguages[known - std::begin(kLanguageCodes)]
                                                                : QString::fromUtf8(language).trimmed(),
                                                            labels.FieldAsUtf8(2), labelKind(labels.FieldAsUtf8(3))});
    }
}

// An entry's columns: titles; alternative titles, examples and the titles classified here;
// descriptions and tasks.
void TTitleIndexBuild::addRow(int entry, const TEntryTexts& texts, bool shareTexts) {
    const TTextBlock& block = *fRecordBlocks[texts.block];
    const std::uint32_t kept = shareTexts ? texts.block + 1 : 0; // the index's blocks begin with its own
    std::vector<TColumnText> titled, described = languageTexts(TKind::Description, block, kept, texts.description);
    for (const TLabelText& label : texts.labels)
        (label.kind == TKind::Task ? described : titled)
            .push_back({label.language, QString::fromUtf8(label.utf8), label.kind, {}});
    std::array<TPreparedColumn, 3> prepared{
        prepareColumn(entry, languageTexts(TKind::Title, block, kept, texts.titles)), prepareColumn(entry, titled),
        prepareColumn(entry, described)};
    addNewWords();
    TTitleIndex::TEntry& indexed = fIndex->fEntries[static_cast<size_t>(entry)];
    indexed.firstLabel = fIndex->labelCount();
    for (TPreparedColumn& column : prepared)
        addLabels(column);
    indexed.endLabel = fIndex->labelCount();
}

TTitleIndexBuild::TPreparedColumn TTitleIndexBuild::prepareColumn(int entry, const std::vector<TColumnText>& texts) {
    // The column's UTF-8 is written label by label, so that each label knows where its
    // text stands there.
    TPreparedColumn column;
    QString joined;
    qsizetype length = 0;
    for (const auto& text : texts)
        length += text.text.size() + 1;
    joined.reserve(length);
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    column.text.resize(toUtf8.requiredSpace(length));
    char* const utf8 = column.text.data();
    char* end = utf8;
    column.labels.reserve(texts.size());
    for (const auto& [language, text, kind, kept] : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!joined.isEmpty()) {
            joined += u'\n';
            *end++ = '\n';
        }
        // English names the occupation last ("sales manager"); Arabic and French first. A
        // description has no head word, and searching its long text for one would be wasted.
        const bool english =
            kind != TKind::Description && kind != TKind::Task &&
            (language == QLatin1String("en") || (language.isEmpty() && !TTitleAnalyzer::isArabic(trimmed)));
        const qsizetype headEnd = english ? joined.size() + englishHeadEnd(trimmed) : -1;
        char* const labelEnd = toUtf8.appendToBuffer(end, trimmed);
        // A text of kept records is kept as their slice; any other is copied with its label.
        const std::optional<TTextSlice> shared =
            kept.block == 0 ? std::nullopt
                            : keptSlice(*fIndex->fTextBlocks[kept.block], kept.slice,
                                        std::string_view(end, static_cast<size_t>(labelEnd - end)));
        const TTitleIndex::TLabel label{.entry = entry,
                                        .kind = kind,
                                        .block = shared ? kept.block : 0,
                                        .text = shared ? *shared
                                                       : TTextSlice{static_cast<std::uint32_t>(end - utf8),
                                                                    static_cast<std::uint32_t>(labelEnd - end)}};
        column.labels.push_back({joined.size(), headEnd, label});
        joined += trimmed;
        end = labelEnd;
    }
    column.text.truncate(end - utf8);
    column.text.squeeze();
    if (!column.labels.empty())
        fAnalyzer->writtenWords(joined, column.words);
    return column;
}

// The words the analyzer met for the first time: their parts' terms are looked up once.
void TTitleIndexBuild::addNewWords() {
    std::vector<TTitleIndex::TWordTerms>& partTerms = fIndex->fPartTerms;
    for (auto id = static_cast<int>(fWordParts.size()); id < fAnalyzer->wordCount(); ++id) {
        const auto first = static_cast<int>(partTerms.size());
        for (const QStringList& terms : fAnalyzer->analysis(id)) {
            TTitleIndex::TWordTerms ids{-1, -1};
            for (qsizetype i = 0; i < terms.size() && i < 2; ++i)
                ids[static_cast<size_t>(i)] = termId(terms.at(i));
            partTerms.push_back(ids);
        }
        fWordParts.emplace_back(first, static_cast<int>(partTerms.size()));
    }
}

// Turns a prepared column into the index's labels.
void TTitleIndexBuild::addLabels(TPreparedColumn& prepared) {
    TTitleIndex& index = *fIndex;
    auto& pending = prepared.labels;
    size_t current = 0;
    for (const auto& word : prepared.words) {
        const auto [firstPart, endPart] = fWordParts[static_cast<size_t>(word.id)];
        if (firstPart == endPart)
            continue; // a noise word
        while (current + 1 < pending.size() && word.start >= pending[current + 1].start)
            ++current;
        auto& label = pending[current];
        for (int part = firstPart; part < endPart; ++part) {
            index.fLabelParts.push_back(part);
            ++label.words;
            if (word.start < label.headEnd)
                ++label.wordsBeforeHeadEnd;
        }
    }
    auto nextWord = static_cast<int>(index.fLabelParts.size());
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) { // the labels' words follow each other
        it->label.endWord = nextWord;
        nextWord -= it->words;
        it->label.firstWord = nextWord;
    }
    for (auto& [start, headEnd, label, words, wordsBeforeHeadEnd] : pending) {
        if (words == 0)
            continue;
        if (label.kind != TKind::Description && label.kind != TKind::Task)
            label.head = headEnd < 0 ? 0 : std::max(wordsBeforeHeadEnd - 1, 0);
        if (label.block == 0) { // the labels' texts are kept, for the label that matched; the rest of the row goes
            const auto copied = static_cast<std::uint32_t>(fOwnTexts->size());
            fOwnTexts->append(prepared.text.constData() + label.text.offset, label.text.length);
            label.text.offset = copied;
        }
        const int labelId = index.labelCount();
        for (int word = label.firstWord; word < label.endWord; ++word)
            for (int id : index.wordTerms(word))
                if (id >= 0 && fLastLabelOf[static_cast<size_t>(id)] != labelId) {
                    fLastLabelOf[static_cast<size_t>(id)] = labelId;
                    ++index.fLabelFrequency[static_cast<size_t>(id)];
                }
        index.fLabels.push_back(label);
    }
}

int TTitleIndexBuild::termId(const QString& text) {
    const auto found = fIndex->fTermIds.constFind(text);
    if (found != fIndex->fTermIds.cend())
        return *found;
    const auto id = static_cast<int>(fTerms.size());
    fIndex->fTermIds.insert(text, id);
    fTerms.push_back(text);
    fLastLabelOf.push_back(-1);
    fIndex->fLabelFrequency.push_back(0);
    return id;
}

// How long each entry is: a term for each word of its labels that has one.
void TTitleIndexBuild::countEntries() {
    TTitleIndex& index = *fIndex;
    double terms = 0;
    for (const TTitleIndex::TLabel& label : index.fLabels)
        for (int word = label.firstWord; word < label.endWord; ++word)
            if (index.wordTerms(word)[0] >= 0)
                ++index.fEntries[static_cast<size_t>(label.entry)].terms;
    for (const TTitleIndex::TEntry& entry : index.fEntries)
        terms += entry.terms;
    index.fAverageEntryTerms = index.fEntries.empty() ? 0 : terms / static_cast<double>(index.fEntries.size());
}

// Calls held(term, entry, titled) once for each term each entry holds, entries in order, at
// the first of its labels that holds it. An entry's labels are a run of the labels, column by
// column, titles and alternative titles first: titled says whether it holds the term in them.
template <typename THeld> void TTitleIndexBuild::forEachHeldTerm(THeld held) const {
    const TTitleIndex& index = *fIndex;
    std::vector<int> lastEntry(fTerms.size(), -1);
    for (const TTitleIndex::TLabel& label : index.fLabels) {
        const bool titled = TTitleIndex::column(label.kind) < 2;
        for (int word = label.firstWord; word < label.endWord; ++word)
            for (int id : index.wordTerms(word))
                if (id >= 0 && lastEntry[static_cast<size_t>(id)] != label.entry) {
                    lastEntry[static_cast<size_t>(id)] = label.entry;
                    held(static_cast<size_t>(id), label.entry, titled);
                }
    }
}

// The entries holding each term (TTermPostings), and how many there are, in any column and in
// the titles and alternative titles. The sizes are counted first, so that the entries are
// written once, in one array.
void TTitleIndexBuild::listEntries() {
    TTitleIndex& index = *fIndex;
    TTermPostings& postings = index.fPostings;
    const auto posting = [](int distance, bool titled) { return static_cast<std::uint32_t>(distance) << 1 | titled; };
    index.fEntryFrequency.assign(fTerms.size(), 0);
    index.fTitledEntryFrequency.assign(fTerms.size(), 0);
    postings.fStarts.assign(fTerms.size() + 1, 0);
    std::vector<int> previous(fTerms.size(), -1);
    forEachHeldTerm([&](size_t term, int entry, bool titled) {
        ++index.fEntryFrequency[term];
        index.fTitledEntryFrequency[term] += titled;
        std::uint32_t value = posting(entry - previous[term], titled);
        for (++postings.fStarts[term + 1]; value >>= 7;)
            ++postings.fStarts[term + 1]; // a byte more for each further seven bits
        previous[term] = entry;
    });
    std::partial_sum(postings.fStarts.begin(), postings.fStarts.end(), postings.fStarts.begin());
    postings.fBytes.resize(postings.fStarts.back());
    std::vector<std::uint32_t> written(postings.fStarts.begin(), postings.fStarts.end() - 1);
    previous.assign(fTerms.size(), -1);
    forEachHeldTerm([&](size_t term, int entry, bool titled) {
        std::uint32_t value = posting(entry - previous[term], titled);
        for (; value >= 0x80; value >>= 7)
            postings.fBytes[written[term]++] = static_cast<std::uint8_t>(value | 0x80);
        postings.fBytes[written[term]++] = static_cast<std::uint8_t>(value);
        previous[term] = entry;
    });
}

void TTitleIndexBuild::sortTerms() {
    std::vector<std::pair<QString, int>>& sorted = fIndex->fSortedTerms;
    sorted.reserve(fTerms.size());
    for (size_t id = 0; id < fTerms.size(); ++id)
        sorted.emplace_back(std::move(fTerms[id]), static_cast<int>(id));
    std::sort(sorted.begin(), sorted.end()); // in code unit order, as QString compares
}
