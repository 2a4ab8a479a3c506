#include "coder/UTitleCoder.h"

#include "classification/USQLiteDatabase.h"

#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <thread>

struct TTitleCoder::TEntry {
    QString code;
    bool occupation = false;
    // For a group: its occupations, a run of the entries sorted by code.
    int firstOccupation = 0;
    int endOccupation = 0;
    // Its labels, a run of fLabels.
    int firstLabel = 0;
    int endLabel = 0;
};

// The titles of one entry as read. They stay in the UTF-8 of their rows until the
// entry's row is prepared, so that reading them, which the first row waits for, converts
// nothing, and so that they are not held a second time, in UTF-16, while the index is
// built; the descriptions stay in theirs for whichever thread prepares them.
struct TTitleCoder::TEntryTexts {
    TLanguageSlices titles; // in the rows' text block
    std::vector<std::pair<QString, QByteArrayView>> alternatives;
    std::vector<std::pair<QString, QString>> convertedAlternatives() const;
};

std::vector<std::pair<QString, QString>> TTitleCoder::TEntryTexts::convertedAlternatives() const {
    std::vector<std::pair<QString, QString>> converted;
    converted.reserve(alternatives.size());
    for (const auto& [language, utf8] : alternatives)
        converted.emplace_back(language, QString::fromUtf8(utf8));
    return converted;
}

// One indexed text: a title, an alternative title or a description of an entry.
struct TTitleCoder::TLabel {
    int entry = 0;
    TKind kind = TKind::Title;
    int firstTerm = 0; // its words, a run of fLabelParts
    int endTerm = 0;
    int head = -1;   // the word that names the occupation
    TTextSlice text; // in fLabelTexts (in its column's text until the row is added)
};

// One word of a title being coded. The indexed terms that agree with it (the same stem,
// or one the stem begins: a word cut short, "admin", "dev") are marked in fExactTerms
// and fPrefixTerms while the title is coded.
struct TTitleCoder::TQueryTerm {
    QStringList stems;
    double weight = 1;    // rarer words weigh more
    int frequency = 0;    // labels holding the word
    int entries = 0;      // entries holding it, or the terms it begins
    bool found = false;   // some term of the index is the word or begins with it
    QList<bool> cutShort; // by stem: not a term of the index, so perhaps the start of one
};

// One column of a row of the index: its text as the index receives it, its labels and
// its words as written as the building thread found them, then its terms in text order
// (in UTF-8, one after the other) as the inserting thread hands them to the index. A
// contentless table keeps no text, so the places of the words, which only highlighting
// reads, are not handed over.
struct TTitleCoder::TIndexedColumn {
    struct TPendingLabel {
        qsizetype start;   // in the column's text, in UTF-16 code units
        qsizetype headEnd; // where the words naming the occupation end; -1: the first word names it
        TLabel label;
        int words = 0;
        int wordsBeforeHeadEnd = 0;
    };
    struct TToken {
        int end;        // in terms
        bool colocated; // another stem of the same word
    };
    QByteArray text;
    std::vector<TPendingLabel> labels;
    std::vector<TTitleAnalyzer::TWrittenWord> words;
    std::string terms;
    std::vector<TToken> tokens;
};

struct TTitleCoder::TIndexedRow {
    // Title, alternative and description; the description is missing when the inserting
    // thread prepared it ahead, with its own word table.
    std::array<TIndexedColumn, 3> columns;
    // The words first written in it, and their analyses when the building thread made
    // them; otherwise the inserting thread makes them.
    std::vector<QString> newWords;
    std::vector<std::vector<QStringList>> newAnalyses;
};

// The rows of the index, their words found on the building thread, then turned into
// terms and labels and inserted on another, in order. The words first seen are analysed
// (stemming is most of the work) on whichever thread is less busy: by the building one
// while rows wait to be inserted, otherwise by the inserting one. A description goes to
// whichever thread comes to it first: the inserting one prepares those of the rows to
// come, with a word table of its own, while it waits for rows (at the start, while the
// building one reads every alternative title). A row once handed over belongs to the
// inserting thread until it is inserted; the building thread then frees it.
struct TTitleCoder::TRowQueue {
    static constexpr size_t kBacklog = 2; // rows waiting, from which the building thread analyses
    // Rows waiting, at which the building thread waits for half of them to be begun: when
    // inserting is the slower side, the rows prepared ahead would otherwise pile up.
    static constexpr size_t kMostWaiting = 64;
    std::mutex lock;
    std::condition_variable changed;
    std::vector<TIndexedRow> rows; // all of them, sized before the first is handed over
    size_t ready = 0;              // rows handed over
    size_t taken = 0;              // rows the inserting thread has begun
    bool stopped = false;          // no more rows: all are handed over, or one side failed
    // The texts of the entries' rows, as read, handed over before the first row and not
    // changed after. Each description is prepared by the thread that claims it, in entry order.
    std::shared_ptr<const TTextBlock> rowTexts;
    std::vector<TLanguageSlices> descriptions; // by entry
    size_t descriptionsClaimed = 0;            // entries whose description a thread has taken on
};

// What the full-text table's tokenizer reads: the row being inserted, whose columns it
// hands over as the terms they were analysed into.
struct TTitleCoder::TTokenizerSource {
    const TIndexedRow* row = nullptr;
};

// What the inserting thread keeps until the index is built.
struct TTitleCoder::TIndexBuild {
    // For the titles' words the building thread leaves, and the descriptions' words.
    TTitleAnalyzer analyzer;
    std::vector<std::vector<QStringList>> analyses; // by id of a word of the titles as written
    // The terms in UTF-8, one after the other, and where each ends, by term id: every
    // word of every row looks its terms up, and close together they stay in the cache.
    std::string termTexts;
    std::vector<size_t> termEnds;
    std::string_view term(int id) const {
        const size_t start = id > 0 ? termEnds[static_cast<size_t>(id) - 1] : 0;
        return std::string_view(termTexts).substr(start, termEnds[static_cast<size_t>(id)] - start);
    }
    // By id of a word as written, of the titles (the building thread's word table) and of
    // the descriptions (analyzer's): its parts, a run of fPartTerms.
    std::vector<std::pair<int, int>> wordParts;
    std::vector<std::pair<int, int>> descriptionWordParts;
    std::vector<int> countedFor; // by term id: the last label counted
    // The descriptions it prepared ahead of their rows, by entry.
    std::vector<TIndexedColumn> descriptionColumns;
    std::vector<bool> describedAhead;
};

struct TTitleCoder::TCandidate {
    int entry = 0;
    double relevance = 0; // BM25, higher is better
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

const char* const kTokenizerName = "velmora_title";

// fts5_api from a connection, as SQLite's documentation shows.
fts5_api* fts5Api(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

using TTokenCallback = int (*)(void*, int, const char*, int, int, int);

// The terms of a query, already produced by the analysis chain and separated by spaces.
int tokenizeQuery(void* context, const char* text, int length, TTokenCallback token) {
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != ' ')
            continue;
        if (i > start)
            if (const int rc = token(context, 0, text + start, i - start, start, i); rc != SQLITE_OK)
                return rc;
        start = i + 1;
    }
    return SQLITE_OK;
}

} // namespace

// The FTS5 tokenizer. A document is a column of the row being inserted, analysed
// already, and is handed over as its terms; a query is made of terms the chain has
// already produced, and passes unchanged.
int TTitleCoder::tokenize(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int length,
                          TTokenCallback token) {
    if (flags & FTS5_TOKENIZE_QUERY)
        return tokenizeQuery(context, text, length, token);
    if (length == 0)
        return SQLITE_OK; // an empty column has no terms
    const auto handOver = [&](const TIndexedColumn& column) {
        int start = 0;
        for (const auto& [end, colocated] : column.tokens) {
            const int rc =
                token(context, colocated ? FTS5_TOKEN_COLOCATED : 0, column.terms.data() + start, end - start, 0, 0);
            if (rc != SQLITE_OK)
                return rc;
            start = end;
        }
        return SQLITE_OK;
    };
    // A column is known by its place: SQLite hands over the text bound as static. Any
    // other text is refused: analysing it here, on the inserting thread, would take the
    // building thread's analyzer, busy with the rows to come.
    const auto* source = reinterpret_cast<const TTokenizerSource*>(tokenizer);
    if (source->row)
        for (const TIndexedColumn& column : source->row->columns)
            if (text == column.text.constData() && length == column.text.size())
                return handOver(column);
    return SQLITE_ERROR;
}

namespace {

int createTokenizer(void* source, const char**, int, Fts5Tokenizer** tokenizer) {
    *tokenizer = static_cast<Fts5Tokenizer*>(source);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer*) {}

// Where the part of an English label that names the occupation ends: before "of", "for",
// a comma or a bracket ("director of sales", "accountant, chartered"). The first place of
// each cut counts, unless it starts the label; so the end is the first place past the
// start where a cut stands that does not stand at the start too. The cuts are ASCII, and
// no other letter folds to theirs, so comparing ASCII letters without case is a
// case-insensitive search.
qsizetype englishHeadEnd(QStringView label) {
    static constexpr std::string_view cuts[] = {",", "(", ":", " of ", " for ", " in ", " - "};
    const auto lower = [](QChar c) { return c >= u'A' && c <= u'Z' ? char16_t(c.unicode() + 0x20) : c.unicode(); };
    const auto standsAt = [&](std::string_view cut, qsizetype at) {
        const auto length = static_cast<qsizetype>(cut.size());
        if (at + length > label.size())
            return false;
        for (qsizetype i = 0; i < length; ++i)
            if (lower(label[at + i]) != char16_t(cut[static_cast<size_t>(i)]))
                return false;
        return true;
    };
    for (qsizetype at = 1; at < label.size(); ++at) {
        const char16_t c = label[at].unicode();
        if (c != u',' && c != u'(' && c != u':' && c != u' ')
            continue; // where every cut starts
        for (const std::string_view cut : cuts)
            if (standsAt(cut, at) && !standsAt(cut, 0))
                return at;
    }
    return label.size();
}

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

bool isArabicText(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
}

} // namespace

void TTitleCoder::ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

TTitleCoder::TTitleCoder(TSQLiteDatabase& database) : TTitleCoder(database, TRowTexts::Own) {}

TTitleCoder::TTitleCoder(TSQLiteDatabase& database, TRowTexts rowTexts) : fRowTexts(rowTexts) {
    openIndex();
    buildIndex(database);
}

TTitleCoder::TTitleCoder(const TTitleCoder& other)
    : fAnalyzer(other.fAnalyzer), fEntries(other.fEntries), fLabels(other.fLabels), fLabelTexts(other.fLabelTexts),
      fLabelParts(other.fLabelParts), fPartTerms(other.fPartTerms), fTermIds(other.fTermIds), fTerms(other.fTerms),
      fSortedTerms(other.fSortedTerms), fExactTerms(fTerms.size(), 0), fPrefixTerms(fTerms.size(), 0),
      fDocumentFrequency(other.fDocumentFrequency), fEntryFrequency(other.fEntryFrequency),
      fOccupationCount(other.fOccupationCount), fWarnings(other.fWarnings) {
    openConnection();
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(other.fIndex.get(), "main", &size, 0);
    if (!image)
        throw std::bad_alloc();
    // The connection frees the image when it closes, or at once when it cannot take it.
    const int rc = sqlite3_deserialize(fIndex.get(), "main", image, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK)
        throw ESQLiteException(QStringLiteral("Could not copy the title index: ") +
                               QString::fromUtf8(sqlite3_errstr(rc)));
}

TTitleCoder::~TTitleCoder() = default;

std::unique_ptr<TTitleCoder> TTitleCoder::copy() {
    std::lock_guard lock(fLock);
    return std::unique_ptr<TTitleCoder>(new TTitleCoder(*this));
}

int TTitleCoder::labelCount() const { return static_cast<int>(fLabels.size()); }

namespace {

const QString kLanguages[] = {QStringLiteral("ar"), QStringLiteral("en"), QStringLiteral("fr")};
constexpr std::string_view kLanguageCodes[] = {"ar", "en", "fr"};

} // namespace

std::vector<TTitleCoder::TEntryTexts> TTitleCoder::readEntries(TSQLiteTable& rows, QHash<QString, int>& byCode,
                                                               std::vector<TLanguageSlices>& descriptions) {
    std::vector<TEntryTexts> texts;
    for (; !rows.Eof(); rows.Next()) {
        const QString code = rows.FieldAsString(0).trimmed();
        const bool occupation = code.size() == 7;
        if ((!occupation && (code.isEmpty() || code.size() > 4)) || byCode.contains(code))
            continue;
        byCode.insert(code, static_cast<int>(fEntries.size()));
        fEntries.push_back({code, occupation, 0, 0, 0, 0});
        TEntryTexts entry;
        TLanguageSlices& description = descriptions.emplace_back();
        for (size_t language = 0; language < std::size(kLanguages); ++language) {
            entry.titles[language] = rows.FieldSlice(1 + static_cast<int>(language));
            description[language] = rows.FieldSlice(4 + static_cast<int>(language));
        }
        texts.push_back(std::move(entry));
    }

    // A group's occupations follow it in code order.
    for (size_t i = 0; i < fEntries.size(); ++i) {
        TEntry& entry = fEntries[i];
        fOccupationCount += entry.occupation ? 1 : 0;
        if (entry.occupation)
            continue;
        size_t end = i + 1;
        while (end < fEntries.size() && fEntries[end].code.startsWith(entry.code))
            ++end;
        entry.firstOccupation = static_cast<int>(i + 1);
        entry.endOccupation = static_cast<int>(end);
    }
    return texts;
}

// The optional table of alternative titles, read whole; none, with a warning, when it
// lacks a column read or cannot be read: the titles alone still code.
std::unique_ptr<TSQLiteTable> TTitleCoder::alternativeTitles(TSQLiteDatabase& database) {
    const QString table = QStringLiteral("occupation_label");
    if (!database.TableExists(table))
        return nullptr;
    const QString unused = QStringLiteral(": its alternative titles are not used");
    try {
        const auto columns = database.GetTable(QStringLiteral("select lower(name) from pragma_table_info(?)"), {table});
        QStringList names;
        for (; !columns->Eof(); columns->Next())
            names.append(columns->FieldAsString(0));
        for (const QString& column : {QStringLiteral("code"), QStringLiteral("lang"), QStringLiteral("label")})
            if (!names.contains(column)) {
                fWarnings.append(QStringLiteral("the table %1 has no column %2").arg(table, column) + unused);
                return nullptr;
            }
        return database.GetTable(QStringLiteral("select code, lang, label from occupation_label"));
    } catch (const ESQLiteException&) {
        fWarnings.append(QStringLiteral("the table %1 cannot be read").arg(table) + unused);
        return nullptr;
    }
}

void TTitleCoder::readAlternatives(TSQLiteTable& labels, const QHash<QString, int>& byCode,
                                   std::vector<TEntryTexts>& texts) {
    // An entry's alternative titles mostly follow each other: a code written as the one
    // before is the same entry. The language codes read are mostly the shared texts.
    QByteArrayView lastCode;
    int entry = -1;
    for (bool first = true; !labels.Eof(); labels.Next(), first = false) {
        const QByteArrayView code = labels.FieldAsUtf8(0);
        if (first || code != lastCode) {
            lastCode = code;
            const auto found = byCode.constFind(QString::fromUtf8(code).trimmed());
            entry = found != byCode.cend() ? *found : -1;
        }
        if (entry < 0)
            continue;
        const QByteArrayView language = labels.FieldAsUtf8(1);
        const auto known = std::find(std::begin(kLanguageCodes), std::end(kLanguageCodes),
                                     std::string_view(language.data(), size_t(language.size())));
        texts[static_cast<size_t>(entry)].alternatives.emplace_back(known != std::end(kLanguageCodes)
                                                                        ? kLanguages[known - std::begin(kLanguageCodes)]
                                                                        : QString::fromUtf8(language).trimmed(),
                                                                    labels.FieldAsUtf8(2));
    }
}

void TTitleCoder::prepareColumn(TTitleAnalyzer& analyzer, int entry, TKind kind,
                                const std::vector<std::pair<QString, QString>>& texts, TIndexedColumn& column,
                                std::vector<QString>& newWords) {
    // One text for the index's column, its words found once; they are shared out to the
    // labels when the row is added. Its UTF-8 is written label by label, so that each
    // label knows where its text stands there.
    QString joined;
    qsizetype length = 0;
    for (const auto& text : texts)
        length += text.second.size() + 1;
    joined.reserve(length);
    QStringEncoder toUtf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    column.text.resize(toUtf8.requiredSpace(length));
    char* const utf8 = column.text.data();
    char* end = utf8;
    column.labels.reserve(texts.size());
    for (const auto& [language, text] : texts) {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!joined.isEmpty()) {
            joined += u'\n';
            *end++ = '\n';
        }
        // English names the occupation last ("sales manager"); Arabic and French first. A
        // description has no head word, and searching its long text for one would be wasted.
        const bool english = kind != TKind::Description &&
                             (language == QLatin1String("en") || (language.isEmpty() && !isArabicText(trimmed)));
        const qsizetype headEnd = english ? joined.size() + englishHeadEnd(trimmed) : -1;
        char* const labelEnd = toUtf8.appendToBuffer(end, trimmed);
        const TLabel label{
            .entry = entry,
            .kind = kind,
            .text = {static_cast<std::uint32_t>(end - utf8), static_cast<std::uint32_t>(labelEnd - end)}};
        column.labels.push_back({joined.size(), headEnd, label});
        joined += trimmed;
        end = labelEnd;
    }
    column.text.truncate(end - utf8);
    column.text.squeeze();
    if (!column.labels.empty())
        analyzer.writtenWords(joined, column.words, newWords);
}

std::vector<std::pair<QString, QString>> TTitleCoder::languageTexts(TKind kind, const TTextBlock& block,
                                                                    const TLanguageSlices& slices) {
    // A description is cut from the rows' UTF-8, so that only its first sentence is converted.
    std::vector<std::pair<QString, QString>> texts;
    texts.reserve(std::size(kLanguages));
    for (size_t language = 0; language < std::size(kLanguages); ++language) {
        const QUtf8StringView text = block.text(slices[language]);
        const QByteArrayView utf8(text.data(), text.size());
        texts.emplace_back(kLanguages[language],
                           kind == TKind::Description ? firstSentence(utf8) : QString::fromUtf8(utf8));
    }
    return texts;
}

// A description on the inserting thread, ahead of its row: its words found in the
// thread's own word table, and analysed.
void TTitleCoder::prepareDescription(TRowQueue& queue, size_t entry) {
    TIndexBuild& build = *fBuild;
    std::vector<QString> newWords;
    prepareColumn(build.analyzer, static_cast<int>(entry), TKind::Description,
                  languageTexts(TKind::Description, *queue.rowTexts, queue.descriptions[entry]),
                  build.descriptionColumns[entry], newWords);
    for (const QString& word : newWords)
        addWord(build.analyzer.wordAnalysis(word), build.descriptionWordParts);
    build.describedAhead[entry] = true;
}

void TTitleCoder::addLabels(TKind kind, TIndexedColumn& column, const std::vector<std::pair<int, int>>& wordParts) {
    auto& pending = column.labels;
    // The labels' texts are kept, for the label that matched; the rest of the row goes.
    const auto textStart = static_cast<std::uint32_t>(fLabelTexts->size());
    fLabelTexts->append(column.text.constData(), static_cast<size_t>(column.text.size()));
    // A word has at most two stems, each no longer in UTF-8 than the word: the terms grow
    // without moving.
    column.terms.reserve(2 * static_cast<size_t>(column.text.size()));
    column.tokens.reserve(2 * column.words.size());
    size_t current = 0;
    for (const auto& word : column.words) {
        const auto [firstPart, endPart] = wordParts[static_cast<size_t>(word.id)];
        if (firstPart == endPart)
            continue; // a noise word
        while (current + 1 < pending.size() && word.start >= pending[current + 1].start)
            ++current;
        auto& label = pending[current];
        for (int part = firstPart; part < endPart; ++part) {
            const std::array<int, 2>& ids = fPartTerms[static_cast<size_t>(part)];
            for (size_t i = 0; i < ids.size() && ids[i] >= 0; ++i) {
                column.terms += fBuild->term(ids[i]);
                column.tokens.push_back({static_cast<int>(column.terms.size()), i > 0});
            }
            fLabelParts.push_back(part);
            ++label.words;
            if (word.start < label.headEnd)
                ++label.wordsBeforeHeadEnd;
        }
    }
    std::vector<int>& countedFor = fBuild->countedFor;
    int nextTerm = static_cast<int>(fLabelParts.size());
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) { // the labels' words follow each other
        it->label.endTerm = nextTerm;
        nextTerm -= it->words;
        it->label.firstTerm = nextTerm;
    }
    for (auto& [start, headEnd, label, words, wordsBeforeHeadEnd] : pending) {
        if (words == 0)
            continue;
        if (kind != TKind::Description)
            label.head = headEnd < 0 ? 0 : std::max(wordsBeforeHeadEnd - 1, 0);
        label.text.offset += textStart;
        const int labelIndex = static_cast<int>(fLabels.size());
        for (int word = label.firstTerm; word < label.endTerm; ++word)
            for (int id : wordTerms(word))
                if (id >= 0 && countedFor[static_cast<size_t>(id)] != labelIndex) {
                    countedFor[static_cast<size_t>(id)] = labelIndex;
                    ++fDocumentFrequency[static_cast<size_t>(id)];
                }
        fLabels.push_back(std::move(label));
    }
}

void TTitleCoder::addWord(const std::vector<QStringList>& analysis, std::vector<std::pair<int, int>>& wordParts) {
    // Ids of words as written come in order, each new one after the last: its parts'
    // terms are looked up once.
    const int first = static_cast<int>(fPartTerms.size());
    for (const auto& terms : analysis) {
        std::array<int, 2> ids{-1, -1};
        for (qsizetype i = 0; i < terms.size() && i < 2; ++i)
            ids[static_cast<size_t>(i)] = termId(terms.at(i));
        fPartTerms.push_back(ids);
    }
    wordParts.emplace_back(first, static_cast<int>(fPartTerms.size()));
}

int TTitleCoder::termId(const QString& term) {
    const auto found = fTermIds.constFind(term);
    if (found != fTermIds.cend())
        return *found;
    const int id = static_cast<int>(fTerms.size());
    fTermIds.insert(term, id);
    fTerms.push_back(term);
    const QByteArray utf8 = term.toUtf8();
    fBuild->termTexts.append(utf8.constData(), static_cast<size_t>(utf8.size()));
    fBuild->termEnds.push_back(fBuild->termTexts.size());
    fBuild->countedFor.push_back(-1);
    fDocumentFrequency.push_back(0);
    return id;
}

void TTitleCoder::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(fIndex.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(fIndex.get()));
        sqlite3_free(error);
        throw ESQLiteException(QStringLiteral("Could not build the title index: ") + message);
    }
}

void TTitleCoder::openConnection() {
    sqlite3* db = nullptr;
    // fLock serialises every use of the connection: the engine's own mutex is not needed.
    const int opened =
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX, nullptr);
    fIndex.reset(db);
    if (opened != SQLITE_OK)
        throw ESQLiteException(QStringLiteral("Could not open the title index: ") +
                               QString::fromUtf8(sqlite3_errstr(opened)));
    fts5_api* api = fts5Api(db);
    if (!api)
        throw ESQLiteException(QStringLiteral("This SQLite has no FTS5 full-text search"));
    fts5_tokenizer tokenizer{createTokenizer, deleteTokenizer, tokenize};
    fSource = std::make_unique<TTokenizerSource>();
    if (api->xCreateTokenizer(api, kTokenizerName, fSource.get(), &tokenizer, nullptr) != SQLITE_OK)
        throw ESQLiteException(QStringLiteral("Could not register the title tokenizer"));
}

void TTitleCoder::openIndex() {
    openConnection();
    // Contentless: queries ask for row ids and BM25 only, which the index and its column
    // sizes answer, so the texts are not stored a second time.
    execute("create virtual table entry using fts5(title, alternative, description, "
            "tokenize = 'velmora_title', content = '')");
    execute("insert into entry(entry, rank) values ('rank', 'bm25(1.0, 0.8, 0.2)')");
}

void TTitleCoder::buildIndex(TSQLiteDatabase& database) {
    // Each statement holds the database's lock only while its rows are read.
    auto rows = database.GetTable(
        QStringLiteral("select code, ar_title, en_title, fr_title, ar_description, en_description, fr_description "
                       "from occupation order by code"));
    execute("begin");
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(fIndex.get(),
                           "insert into entry(rowid, title, alternative, description) values (?, ?, ?, ?)", -1,
                           &prepared, nullptr) != SQLITE_OK)
        throw ESQLiteException(QString::fromUtf8(sqlite3_errmsg(fIndex.get())));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> insert(prepared, sqlite3_finalize);
    fBuild = std::make_unique<TIndexBuild>();
    TRowQueue queue;
    std::exception_ptr insertError;
    std::thread inserter([&] {
        try {
            insertRows(queue, prepared);
        } catch (...) {
            insertError = std::current_exception();
            {
                const std::lock_guard lock(queue.lock);
                queue.stopped = true;
            }
            queue.changed.notify_all();
        }
    });
    size_t waiting = 0;  // rows handed over and not yet begun, when the last was handed over
    size_t released = 0; // rows inserted and given back
    const auto handOver = [&](bool stop) {
        std::unique_lock lock(queue.lock);
        if (queue.stopped)
            return false;
        queue.stopped = stop;
        queue.ready += stop ? 0 : 1;
        waiting = queue.ready - queue.taken;
        lock.unlock();
        queue.changed.notify_one();
        lock.lock();
        if (waiting >= TRowQueue::kMostWaiting)
            queue.changed.wait(
                lock, [&] { return queue.ready - queue.taken <= TRowQueue::kMostWaiting / 2 || queue.stopped; });
        const size_t inserted = queue.taken > 0 ? queue.taken - 1 : 0; // every row before the one begun
        lock.unlock();
        // The memory of the inserted rows is given back here, by the thread that took it,
        // and off the inserting thread, which is the busier one. A row is moved out to
        // be freed: assigned an empty one, its strings would keep their buffers.
        for (; released < inserted; ++released)
            TIndexedRow(std::move(queue.rows[released]));
        return true;
    };
    try {
        QHash<QString, int> byCode;
        std::vector<TLanguageSlices> descriptions;
        std::vector<TEntryTexts> texts = readEntries(*rows, byCode, descriptions);
        if (fOccupationCount == 0)
            fWarnings.append(rows->RowCount() == 0
                                 ? QStringLiteral("the occupation table is empty: no title can be coded")
                                 : QStringLiteral("the occupation table holds no occupation (no code "
                                                  "of seven characters): no title can be coded"));
        fBuild->descriptionColumns.resize(fEntries.size());
        fBuild->describedAhead.resize(fEntries.size());
        const std::shared_ptr<const TTextBlock> rowTexts = rows->Texts();
        {
            const std::lock_guard lock(queue.lock);
            queue.rowTexts = rowTexts;
            queue.descriptions = std::move(descriptions);
        }
        queue.changed.notify_all();
        rows.reset();
        const std::unique_ptr<TSQLiteTable> alternatives = alternativeTitles(database);
        if (alternatives)
            readAlternatives(*alternatives, byCode, texts); // the table is kept while its texts are prepared
        size_t labels = 0;
        for (const TEntryTexts& entry : texts)
            labels += entry.titles.size() + entry.alternatives.size() + std::tuple_size_v<TLanguageSlices>;
        fLabels.reserve(labels);
        queue.rows.resize(fEntries.size()); // the inserting thread reads a row once it is handed over
        for (size_t i = 0; i < fEntries.size(); ++i) {
            const int entry = static_cast<int>(i);
            TIndexedRow& row = queue.rows[i];
            prepareColumn(fAnalyzer, entry, TKind::Title, languageTexts(TKind::Title, *rowTexts, texts[i].titles),
                          row.columns[0], row.newWords);
            prepareColumn(fAnalyzer, entry, TKind::Alternative, texts[i].convertedAlternatives(), row.columns[1],
                          row.newWords);
            if (claimDescription(queue, i))
                prepareColumn(fAnalyzer, entry, TKind::Description,
                              languageTexts(TKind::Description, *rowTexts, queue.descriptions[i]), row.columns[2],
                              row.newWords);
            if (waiting >= TRowQueue::kBacklog)
                for (const QString& word : row.newWords)
                    row.newAnalyses.push_back(fAnalyzer.wordAnalysis(word));
            if (!handOver(false))
                break; // inserting failed
        }
        handOver(true);
    } catch (...) {
        handOver(true);
        inserter.join();
        throw;
    }
    inserter.join();
    if (insertError)
        std::rethrow_exception(insertError);
    execute("commit");
    // The rows are in: what they were analysed into is not needed, but for the words'
    // analyses and stems, which queries repeat.
    fAnalyzer.addAnalyses(std::move(fBuild->analyses));
    fAnalyzer.addStems(std::move(fBuild->analyzer));
    fBuild.reset();
    fLabelTexts->fit();
    // How many entries hold each term: an entry's labels are a run of fLabels.
    fEntryFrequency.assign(fTerms.size(), 0);
    std::vector<int> lastEntry(fTerms.size(), -1);
    for (const TLabel& label : fLabels)
        for (int word = label.firstTerm; word < label.endTerm; ++word)
            for (int id : wordTerms(word))
                if (id >= 0 && lastEntry[static_cast<size_t>(id)] != label.entry) {
                    lastEntry[static_cast<size_t>(id)] = label.entry;
                    ++fEntryFrequency[static_cast<size_t>(id)];
                }
    fExactTerms.assign(fTerms.size(), 0);
    fPrefixTerms.assign(fTerms.size(), 0);
    // Code unit order, as QString's: by the first four code units packed in an integer
    // (no term holds U+0000, so a shorter term comes first), then by the whole term.
    const auto units = [](const QString& term) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(term.constData()), size_t(term.size()));
    };
    std::vector<std::pair<quint64, int>> order;
    order.reserve(fTerms.size());
    for (size_t id = 0; id < fTerms.size(); ++id) {
        quint64 packed = 0;
        for (qsizetype i = 0; i < 4; ++i)
            packed = packed << 16 | (i < fTerms[id].size() ? fTerms[id].at(i).unicode() : 0u);
        order.emplace_back(packed, static_cast<int>(id));
    }
    std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return units(fTerms[size_t(a.second)]) < units(fTerms[size_t(b.second)]);
    });
    fSortedTerms.reserve(fTerms.size());
    for (const auto& [packed, id] : order)
        fSortedTerms.emplace_back(fTerms[size_t(id)], id);
}

// Waits until a row is handed over, preparing the descriptions of the rows to come
// meanwhile; false when no more rows come: every row is in, or the analysis failed.
bool TTitleCoder::awaitRow(TRowQueue& queue, size_t row) {
    for (;;) {
        size_t ahead;
        {
            std::unique_lock lock(queue.lock);
            const auto arrived = [&] { return queue.ready > row || queue.stopped; };
            queue.changed.wait(lock,
                               [&] { return arrived() || queue.descriptionsClaimed < queue.descriptions.size(); });
            if (arrived()) {
                if (queue.ready <= row)
                    return false;
                queue.taken = row + 1;
                lock.unlock();
                queue.changed.notify_one(); // the building thread may wait for room
                return true;
            }
            ahead = queue.descriptionsClaimed++;
        }
        prepareDescription(queue, ahead);
    }
}

// True when the building thread is to prepare an entry's description: the inserting
// thread has not claimed it.
bool TTitleCoder::claimDescription(TRowQueue& queue, size_t entry) {
    const std::lock_guard lock(queue.lock);
    if (queue.descriptionsClaimed > entry)
        return false;
    queue.descriptionsClaimed = entry + 1;
    return true;
}

// Turns the rows of the queue into terms and labels and inserts them, in order as they
// are handed over, on a thread of its own.
void TTitleCoder::insertRows(TRowQueue& queue, sqlite3_stmt* insert) {
    TIndexBuild& build = *fBuild;
    for (size_t i = 0; awaitRow(queue, i); ++i) {
        TIndexedRow& row = queue.rows[i];
        for (size_t word = 0; word < row.newWords.size(); ++word) {
            auto analysis = row.newAnalyses.empty() ? build.analyzer.wordAnalysis(row.newWords[word])
                                                    : std::move(row.newAnalyses[word]);
            addWord(analysis, build.wordParts);
            build.analyses.push_back(std::move(analysis));
        }
        const bool ahead = build.describedAhead[i];
        if (ahead)
            row.columns[2] = std::move(build.descriptionColumns[i]);
        TEntry& entry = fEntries[i];
        entry.firstLabel = static_cast<int>(fLabels.size());
        addLabels(TKind::Title, row.columns[0], build.wordParts);
        addLabels(TKind::Alternative, row.columns[1], build.wordParts);
        addLabels(TKind::Description, row.columns[2], ahead ? build.descriptionWordParts : build.wordParts);
        entry.endLabel = static_cast<int>(fLabels.size());
        sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(i));
        // Bound as the nul-terminated texts they are, SQLite hands the tokenizer the
        // columns' own texts rather than copies: it knows them by their place, and
        // refuses any other.
        for (int column = 0; column < 3; ++column)
            sqlite3_bind_text(insert, 2 + column, row.columns[column].text.constData(), -1,
                              fRowTexts == TRowTexts::Own ? SQLITE_STATIC : SQLITE_TRANSIENT);
        fSource->row = &row;
        const int rc = sqlite3_step(insert);
        fSource->row = nullptr;
        if (rc != SQLITE_DONE)
            throw ESQLiteException(QStringLiteral("Could not build the title index: ") +
                                   QString::fromUtf8(sqlite3_errmsg(fIndex.get())));
        sqlite3_reset(insert);
    }
}

QString TTitleCoder::refusal(const QString& title) {
    if (title.trimmed().isEmpty())
        return title.isEmpty() ? QStringLiteral("the title is empty") : QStringLiteral("the title is blank");
    const auto characters = title.toUcs4().size();
    if (characters > kMaxTitleLength)
        return QStringLiteral("the title is %1 characters long; at most %2 are taken")
            .arg(characters)
            .arg(kMaxTitleLength);
    for (const QChar c : title)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the title holds a control character (U+%1)")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    return {};
}

std::vector<TTitleCoder::TQueryTerm> TTitleCoder::queryTerms(const QString& title) {
    for (int id : fMarkedTerms)
        fExactTerms[static_cast<size_t>(id)] = fPrefixTerms[static_cast<size_t>(id)] = 0;
    fMarkedTerms.clear();
    std::vector<TQueryTerm> terms;
    const double labels = static_cast<double>(std::max<size_t>(fLabels.size(), 1));
    for (const auto& word : fAnalyzer.analyze(title, TTitleAnalyzer::TUse::Query)) {
        if (std::any_of(terms.begin(), terms.end(), [&](const TQueryTerm& t) { return t.stems == word.terms; }))
            continue; // a word said twice counts once
        if (terms.size() == kMaxQueryTerms)
            break;
        const TTermMask bit = TTermMask(1) << terms.size();
        TQueryTerm term{word.terms, 1, 0, 0, false, {}};
        int& frequency = term.frequency;
        for (const auto& stem : word.terms) {
            term.cutShort.append(!fTermIds.contains(stem));
            // The terms the stem begins, found in the sorted vocabulary; its own term first.
            auto it = std::lower_bound(fSortedTerms.cbegin(), fSortedTerms.cend(), std::make_pair(stem, -1));
            for (; it != fSortedTerms.cend() && it->first.startsWith(stem); ++it) {
                const bool same = it->first.size() == stem.size();
                if (!same && (stem.size() < 3 || !term.cutShort.back()))
                    break; // only a word cut short stands for the words it begins
                const auto id = static_cast<size_t>(it->second);
                term.found = true;
                if (!fExactTerms[id] && !fPrefixTerms[id])
                    fMarkedTerms.push_back(it->second);
                (same ? fExactTerms : fPrefixTerms)[id] |= bit;
                if (same)
                    frequency = std::max(frequency, fDocumentFrequency[static_cast<size_t>(it->second)]);
                if (same || term.cutShort.back())
                    term.entries += fEntryFrequency[static_cast<size_t>(it->second)];
            }
        }
        term.weight = std::log(1.0 + labels / (1.0 + frequency));
        terms.push_back(std::move(term));
    }
    return terms;
}

QString TTitleCoder::matchExpression(const std::vector<const TQueryTerm*>& words, bool all, bool descriptions) {
    // Every stem becomes a quoted FTS5 string (quotes doubled), so no text of the title
    // acts as query syntax; a word cut short also matches the terms it begins.
    QStringList groups;
    for (const TQueryTerm* word : words) {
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

std::vector<TTitleCoder::TCandidate> TTitleCoder::findCandidates(const std::vector<TQueryTerm>& terms) {
    // BM25 is computed for every entry a query finds, so the query is chosen to find a
    // bounded number: the title's rarer words, or its two rarest together when even one
    // of them is everywhere. Titles and alternative titles first, descriptions when
    // those find nothing.
    std::vector<const TQueryTerm*> words;
    for (const auto& term : terms)
        if (term.found)
            words.push_back(&term);
    if (words.empty())
        return {};
    std::stable_sort(words.begin(), words.end(),
                     [](const TQueryTerm* a, const TQueryTerm* b) { return a->entries < b->entries; });
    std::vector<const TQueryTerm*> chosen;
    int expected = 0;
    for (const TQueryTerm* word : words)
        if (chosen.empty() || expected + word->entries <= kMaxMatches) {
            chosen.push_back(word);
            expected += word->entries;
        }
    std::vector<TCandidate> found;
    if (expected > kMaxMatches && words.size() >= 2)
        found = candidates(matchExpression({words[0], words[1]}, true, false));
    if (found.empty())
        found = candidates(matchExpression(chosen, false, false));
    if (found.empty())
        found = candidates(matchExpression(chosen, false, true));
    return found;
}

std::vector<TTitleCoder::TCandidate> TTitleCoder::candidates(const QString& expression) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(fIndex.get(), "select rowid, rank from entry where entry match ?1 order by rank limit ?2",
                           -1, &prepared, nullptr) != SQLITE_OK)
        throw ESQLiteException(QString::fromUtf8(sqlite3_errmsg(fIndex.get())));
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    const QByteArray match = expression.toUtf8();
    sqlite3_bind_text(prepared, 1, match.constData(), static_cast<int>(match.size()), SQLITE_STATIC);
    sqlite3_bind_int(prepared, 2, kCandidateEntries);
    std::vector<TCandidate> found;
    int rc;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW)
        found.push_back({sqlite3_column_int(prepared, 0), -sqlite3_column_double(prepared, 1)});
    if (rc != SQLITE_DONE)
        throw ESQLiteException(QString::fromUtf8(sqlite3_errmsg(fIndex.get())));
    return found;
}

QStringList TTitleCoder::matchEntries(const QString& title) {
    std::lock_guard lock(fLock);
    const auto terms = queryTerms(title);
    QStringList codes;
    if (terms.empty())
        return codes;
    for (const auto& candidate : findCandidates(terms))
        codes.append(fEntries[static_cast<size_t>(candidate.entry)].code);
    return codes;
}

double TTitleCoder::labelScore(const TLabel& label, const std::vector<TQueryTerm>& terms) const {
    // Which query words the label holds, as bit masks, and how much of the label they cover.
    TTermMask exact = 0, prefix = 0;
    double labelCovered = 0, head = 0;
    for (int w = label.firstTerm; w < label.endTerm; ++w) {
        TTermMask wordExact = 0, wordPrefix = 0;
        for (int id : wordTerms(w))
            if (id >= 0) {
                wordExact |= fExactTerms[static_cast<size_t>(id)];
                wordPrefix |= fPrefixTerms[static_cast<size_t>(id)];
            }
        const double covered = wordExact ? 1.0 : wordPrefix ? kPrefixMatch : 0.0;
        labelCovered += covered;
        if (w - label.firstTerm == label.head)
            head = covered;
        exact |= wordExact;
        prefix |= wordPrefix;
    }
    if (!exact && !prefix)
        return 0;
    double queryWeight = 0, queryCovered = 0;
    for (size_t t = 0; t < terms.size(); ++t) {
        const TTermMask bit = TTermMask(1) << t;
        queryWeight += terms[t].weight;
        queryCovered += terms[t].weight * ((exact & bit) ? 1.0 : (prefix & bit) ? kPrefixMatch : 0.0);
    }
    const double queryCoverage = queryWeight > 0 ? queryCovered / queryWeight : 0;
    const double labelCoverage = labelCovered / static_cast<double>(label.endTerm - label.firstTerm);
    const double factor = label.kind == TKind::Title         ? 1.0
                          : label.kind == TKind::Alternative ? kAlternativeFactor
                                                             : kDescriptionFactor;
    return factor * (kQueryCoverage * queryCoverage + kLabelCoverage * labelCoverage + kHead * head);
}

TCodingResult TTitleCoder::code(const QString& title, int top) {
    TCodingResult result;
    result.reason = refusal(title);
    if (!result.reason.isEmpty()) {
        result.status = TCodingResult::TStatus::Refused;
        return result;
    }
    std::lock_guard lock(fLock);
    const auto terms = queryTerms(title);
    if (terms.empty())
        return result; // nothing but noise words
    const auto found = findCandidates(terms);
    if (found.empty())
        return result;

    // Each candidate entry: its best label, BM25 against the best entry's, and how many
    // of its labels agree fully with the title.
    struct TScore {
        double score;
        int entry;
        int label;
    };
    std::vector<TScore> entries;
    QHash<QString, double> groupScores; // by group code
    const double bestRelevance = std::max(found.front().relevance, 1e-9);
    for (const auto& candidate : found) {
        const TEntry& entry = fEntries[static_cast<size_t>(candidate.entry)];
        double best = 0;
        int bestLabel = entry.firstLabel;
        int agreeing = 0;
        for (int label = entry.firstLabel; label < entry.endLabel; ++label) {
            const double score = labelScore(fLabels[static_cast<size_t>(label)], terms);
            if (score > best) {
                best = score;
                bestLabel = label;
            }
            agreeing += score >= kAgreeingLabel ? 1 : 0;
        }
        const double score = best + kRelevance * candidate.relevance / bestRelevance +
                             kAgreementBonus * std::min(std::max(agreeing - 1, 0), 3);
        entries.push_back({score, candidate.entry, bestLabel});
        if (!entry.occupation)
            groupScores.insert(entry.code, score);
    }

    // Occupations: their own labels, or a unit group's title a little lower, and a little
    // more when a group above them matches too.
    QHash<int, TScore> ranked; // by entry
    auto offer = [&](const TScore& candidate) {
        const auto it = ranked.find(candidate.entry);
        if (it == ranked.end())
            ranked.insert(candidate.entry, candidate);
        else if (candidate.score > it->score)
            *it = candidate;
    };
    for (const auto& candidate : entries) {
        const TEntry& entry = fEntries[static_cast<size_t>(candidate.entry)];
        if (entry.occupation)
            offer(candidate);
        else if (entry.code.size() == 4)
            for (int occupation = entry.firstOccupation; occupation < entry.endOccupation; ++occupation)
                offer({kInheritedFactor * candidate.score, occupation, candidate.label});
    }
    std::vector<TScore> order;
    order.reserve(static_cast<size_t>(ranked.size()));
    for (const auto& candidate : std::as_const(ranked)) {
        const QString& code = fEntries[static_cast<size_t>(candidate.entry)].code;
        double ancestor = 0;
        for (qsizetype length = 1; length <= 4; ++length)
            ancestor = std::max(ancestor, groupScores.value(code.left(length)));
        order.push_back({candidate.score + kAncestorBonus * ancestor, candidate.entry, candidate.label});
    }
    const auto byScoreThenCode = [&](const TScore& a, const TScore& b) {
        if (a.score != b.score)
            return a.score > b.score;
        return fEntries[static_cast<size_t>(a.entry)].code < fEntries[static_cast<size_t>(b.entry)].code;
    };
    const size_t count = std::min(order.size(), static_cast<size_t>(std::max(top, 0)));
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), order.end(), byScoreThenCode);
    for (size_t i = 0; i < count; ++i) {
        const QString& code = fEntries[static_cast<size_t>(order[i].entry)].code;
        const int score = static_cast<int>(std::lround(100.0 * std::clamp(order[i].score, 0.0, 1.0)));
        const TLabel& label = fLabels[static_cast<size_t>(order[i].label)];
        result.suggestions.push_back({code, code.left(4), score, QString::fromUtf8(fLabelTexts->text(label.text))});
    }
    // A title that matches only groups above the unit groups suggests no occupation.
    result.status = result.suggestions.empty() ? TCodingResult::TStatus::NoSuggestion : TCodingResult::TStatus::Coded;
    return result;
}
