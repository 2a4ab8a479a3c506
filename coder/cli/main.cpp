// velmora-code: suggests occupation codes for a file of job titles, on the title coder.

#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"
#include "coder/cli/UCodeOptions.h"
#include "coder/cli/UCodeOutput.h"
#include "coder/cli/UCodeProgress.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCoderWorkers.h"
#include "coder/tasks/UCodingMemory.h"
#include "coder/tasks/UStreamCoder.h"
#include "coder/tasks/UTitleReader.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <array>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <tuple>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitUnreadable = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnwritable = 3;
constexpr int kExitRefused = 4;

// Opens the database and builds the coder; an empty pointer after a message.
std::unique_ptr<TTitleCoder> openCoder(TSQLiteDatabase& database, const QString& path) {
    if (!database.TableExists(QStringLiteral("occupation"))) {
        writeError(QStringLiteral("%1: not a classification database (no occupation table)").arg(path));
        return nullptr;
    }
    auto coder = std::make_unique<TTitleCoder>(database);
    for (const QString& warning : coder->warnings())
        writeError(QStringLiteral("warning: ") + warning);
    return coder;
}

// The people's decisions a run puts first, read from a memory it never writes, by every
// coding thread in turn. A memory that cannot be opened or read is reported once, and the
// titles are coded without it.
class TRememberedCodes {
public:
    TRememberedCodes(const QString& path, const TTitleCoder& coder) {
        if (path.isEmpty())
            return;
        use([&] { fMemory = TCodingMemory::open(path, true); });
        if (fMemory)
            fKnownCodes = coder.codes();
    }
    // The title's remembered codes, none without a memory.
    std::vector<TMemoryEntry> lookup(const QString& title) {
        const std::lock_guard lock(fLock);
        std::vector<TMemoryEntry> remembered;
        if (fMemory)
            use([&] { remembered = fMemory->lookup(title); });
        return remembered;
    }
    // The classification's codes: a stale remembered code is left out.
    const QSet<QString>& knownCodes() const { return fKnownCodes; }

private:
    template <typename TRead> void use(const TRead& read) {
        try {
            read();
        } catch (const ECodingMemoryError& e) {
            writeError(QStringLiteral("warning: %1; the titles are coded without the memory").arg(e.message()));
            fMemory.reset();
        }
    }
    std::mutex fLock;
    std::unique_ptr<TCodingMemory> fMemory;
    QSet<QString> fKnownCodes;
};

// What a title gave: the coder's own first suggestion beside the suggestions written, the
// memory's first.
struct TTitleAnswer {
    TCodingResult result;
    std::optional<TCodeSuggestion> coderFirst;
};

// A title's suggestions, the memory's first, at most top of them.
TTitleAnswer codeTitle(TTitleCoder& coder, TRememberedCodes& memory, const QString& title, int top) {
    const std::vector<TMemoryEntry> remembered = memory.lookup(title);
    // The coder ranks as many more unit groups as the memory holds codes, so that a
    // remembered code it also suggests keeps the coder's score.
    TTitleAnswer answer{coder.code(title, top + static_cast<int>(remembered.size())), {}};
    TCodingResult& result = answer.result;
    if (!result.suggestions.empty())
        answer.coderFirst = result.suggestions.front();
    applyMemory(result, remembered, memory.knownCodes());
    if (result.suggestions.size() > static_cast<size_t>(top))
        result.suggestions.resize(static_cast<size_t>(top));
    return answer;
}

// A CSV record without its line end, to be followed by more fields.
QByteArray csvFields(const QStringList& fields) { return csvLine(fields).chopped(2); }

// The English and Arabic titles of every code, read once, for any thread.
class TCodeTitles {
public:
    explicit TCodeTitles(TSQLiteDatabase& database) {
        const auto table = database.GetTable(QStringLiteral("select code, en_title, ar_title from occupation"));
        for (; !table->Eof(); table->Next())
            fTitles.insert(table->FieldAsString(0), {table->FieldAsString(1), table->FieldAsString(2)});
    }
    // The code's title in English and in Arabic, empty for a code the table lacks.
    std::pair<QString, QString> of(const QString& code) const { return fTitles.value(code); }

private:
    QHash<QString, std::pair<QString, QString>> fTitles;
};

// A row's own parts of its output lines, before and after its title's; and, for a row a
// person decided before, its decision in place of a title's part.
struct TRowParts {
    QByteArray before;
    QByteArray after;
    std::optional<QByteArray> decided;
};

// How a run lays its rows out. Each output line is a row's part before its title's, one of
// its title's parts, and the row's part after.
class TRowLayout {
public:
    virtual ~TRowLayout() = default;
    // The header line, the input's header (CSV) being known.
    virtual QByteArray header(const QStringList& inputHeader) = 0;
    // A row's own parts, before and after its title's.
    virtual TRowParts rowParts(qint64 line, const QString& input, const QStringList& fields) = 0;
    // A title's parts; on a coding thread.
    virtual QByteArrayList titleParts(const TTitleAnswer& answer) const = 0;
    // The title's part of a row without a title to code.
    virtual QByteArray emptyPart() const = 0;
    // What is said of the input once it has all been read.
    virtual void reportEnd(const QString&) const {}
};

// For pipelines: a title's best unit groups, one line each, after its line and input.
class TSuggestionRows final : public TRowLayout {
public:
    explicit TSuggestionRows(TCodingLevel level) : fLevel(level) {}

    QByteArray header(const QStringList&) override {
        return csvLine({"line", "input", "rank", "code", "unit_group", "score", "label", "flag"});
    }
    TRowParts rowParts(qint64 line, const QString& input, const QStringList&) override {
        return {csvFields({QString::number(line), input}), {}, {}};
    }
    QByteArrayList titleParts(const TTitleAnswer& answer) const override {
        const TCodingResult& result = answer.result;
        const QString flag = flagField(result.needsDetail, result.ambiguous, result.decidedDifferently);
        QByteArrayList parts;
        for (size_t rank = 0; rank < result.suggestions.size(); ++rank) {
            const TCodeSuggestion& s = result.suggestions[rank];
            parts.append(',' + csvFields({QString::number(rank + 1), s.codeAt(fLevel), s.unitGroup,
                                          QString::number(s.score), labelField(s), flag}));
        }
        if (parts.isEmpty())
            parts.append(emptyPart());
        return parts;
    }
    QByteArray emptyPart() const override { return QByteArray(6, ','); }

private:
    const TCodingLevel fLevel;
};

// For spreadsheets: each row of a CSV file whole, with Velmora's columns after its own.
// Velmora's columns from an earlier run are replaced, and a person's decisions in them kept.
class TKeptColumns final : public TRowLayout {
public:
    TKeptColumns(TSQLiteDatabase& database, const TTitleCoder& coder, TCodingLevel level,
                 std::optional<int> reviewBelow)
        : fTitles(database), fKnownCodes(coder.codes()), fLevel(level), fReviewBelow(reviewBelow) {}

    QByteArray header(const QStringList& inputHeader) override {
        fDecisions.emplace(inputHeader, fKnownCodes);
        QStringList names = fDecisions->inputHeader();
        fWidth = names.size();
        for (const TSavedColumn column : columns())
            names.append(kSavedColumnNames[column]);
        return csvLine(names);
    }
    TRowParts rowParts(qint64 line, const QString& input, const QStringList& fields) override {
        TCodedRow row;
        row.line = line;
        row.fields = fields;
        row.input = input;
        const bool decided = fDecisions->restore(row);
        QStringList& own = row.fields;
        const QStringList extra = own.mid(fWidth);
        own.resize(fWidth);
        if (!extra.isEmpty() && fWiderRows++ == 0)
            fFirstWiderLine = line;
        return {csvFields(own), extra.isEmpty() ? QByteArray() : ',' + csvFields(extra),
                decided ? std::optional(personsPart(row)) : std::nullopt};
    }
    QByteArrayList titleParts(const TTitleAnswer& answer) const override { return {codersPart(answer)}; }
    QByteArray emptyPart() const override { return codersPart({}); }

    // What could not be restored, and where rows had more fields than the header.
    void reportEnd(const QString& input) const override {
        for (const QString& notice : fDecisions->notices())
            writeError(QStringLiteral("warning: %1: %2").arg(input, notice));
        if (fWiderRows > 0)
            writeError(QStringLiteral("warning: %1: rows with more fields than the header: %2 (the first at line %3); "
                                      "their fields past the header's follow Velmora's columns")
                           .arg(input)
                           .arg(fWiderRows)
                           .arg(fFirstWiderLine));
    }

private:
    using TFields = std::array<QString, svColumns>;

    std::vector<TSavedColumn> columns() const {
        std::vector<TSavedColumn> all{svCode,
                                      svUnitGroup,
                                      svUnitGroupTitleEnglish,
                                      svUnitGroupTitleArabic,
                                      svTitleEnglish,
                                      svTitleArabic,
                                      svScore,
                                      svLabel,
                                      svFlag,
                                      svCoderCode,
                                      svDecidedBy};
        if (fReviewBelow)
            all.push_back(svReview);
        return all;
    }
    // The code and the titles of its unit group and its own.
    TFields codeFields(const QString& code, const QString& unitGroup) const {
        TFields fields;
        fields[svCode] = code;
        fields[svUnitGroup] = unitGroup;
        std::tie(fields[svUnitGroupTitleEnglish], fields[svUnitGroupTitleArabic]) = fTitles.of(unitGroup);
        std::tie(fields[svTitleEnglish], fields[svTitleArabic]) = fTitles.of(code);
        return fields;
    }
    QByteArray codersPart(const TTitleAnswer& answer) const {
        const TCodingResult& result = answer.result;
        const TCodeSuggestion* first = result.suggestions.empty() ? nullptr : &result.suggestions.front();
        TFields fields = first ? codeFields(first->codeAt(fLevel), first->unitGroup) : TFields();
        if (first) {
            fields[svScore] = QString::number(first->score);
            fields[svLabel] = labelField(*first);
            fields[svDecidedBy] = first->decided > 0 ? QStringLiteral("memory") : QStringLiteral("coder");
        }
        if (answer.coderFirst)
            fields[svCoderCode] = answer.coderFirst->codeAt(fLevel);
        const bool flagged = result.needsDetail || result.ambiguous || result.decidedDifferently;
        fields[svFlag] = flagField(result.needsDetail, result.ambiguous, result.decidedDifferently);
        if (fReviewBelow && reviewNeeded(first != nullptr, first ? first->score : -1, first && first->decided > 0,
                                         flagged, *fReviewBelow))
            fields[svReview] = QStringLiteral("review");
        return written(fields);
    }
    QByteArray personsPart(const TCodedRow& row) const {
        TFields fields = codeFields(row.code, row.code.left(4));
        fields[svScore] = row.score >= 0 ? QString::number(row.score) : QString();
        fields[svCoderCode] = row.coderCode;
        fields[svDecidedBy] = QStringLiteral("person");
        return written(fields);
    }
    QByteArray written(const TFields& fields) const {
        QStringList kept;
        for (const TSavedColumn column : columns())
            kept.append(fields[column]);
        return ',' + csvFields(kept);
    }

    const TCodeTitles fTitles;
    const QSet<QString> fKnownCodes;
    const TCodingLevel fLevel;
    const std::optional<int> fReviewBelow;
    std::optional<TSavedDecisions> fDecisions;
    qsizetype fWidth = 0;
    qint64 fWiderRows = 0;
    qint64 fFirstWiderLine = 0;
};

// One run: the database, the input, the output.
class TCodingRun {
public:
    TCodingRun(const TCodeOptions& options, TCodeOutput& out) : fOptions(options), fOut(out) {}

    int run() {
        TSQLiteDatabase database(fOptions.database);
        const auto coder = openCoder(database, fOptions.database);
        if (!coder)
            return kExitUnreadable;
        TRememberedCodes memory(fOptions.memory, *coder);
        if (fOptions.suggestionRows())
            fLayout = std::make_unique<TSuggestionRows>(fOptions.level);
        else
            fLayout = std::make_unique<TKeptColumns>(database, *coder, fOptions.level, fOptions.reviewBelow);
        if (!fOut.open(fOptions.output, false))
            return kExitUnwritable;
        TTitleReader reader(fOptions.input, fOptions.column);
        reader.setLegacyWithoutMark(true);
        reader.setEncoding(fOptions.encoding);
        reader.setDelimiter(fOptions.delimiter);
        reader.setFilesAndPipesOnly(true);
        TCodeProgress progress(reader, fOptions.input);
        TStreamCoder stream(
            *coder, {fOptions.threads(),
                     [&](TTitleCoder& threadCoder, const QString& title) {
                         return fLayout->titleParts(codeTitle(threadCoder, memory, title, fOptions.suggestions()));
                     },
                     [this](const QByteArray& before, const TCodedTitle* title, const QByteArray& after) {
                         return writeRow(before, title, after);
                     }});
        reader.setOnIdle([&] {
            // Nothing more has come: whoever waits on the rows gets them now.
            stream.finish();
            fOut.flush();
        });
        const bool complete =
            reader.read([&](qint64 line, const QString& title, const QString& problem, const QStringList& fields) {
                writeHeader(reader);
                if (!takeRow(stream, reader.displayName(), line, title, problem, fields))
                    reader.stop();
                progress.update(fRows);
            });
        stream.finish();
        progress.finish();
        return ended(reader, complete);
    }

private:
    // Submits a row: its title to code, or the row whole when it has none to code.
    bool takeRow(TStreamCoder& stream, const QString& input, qint64 line, const QString& title, const QString& problem,
                 const QStringList& fields) {
        ++fRows;
        const TRowParts parts = fLayout->rowParts(line, title, fields);
        if (parts.decided)
            return stream.submit(parts.before + *parts.decided, {}, parts.after);
        // As on the page: a tab, or a line break inside a quoted field, separates words.
        const QString text = title.simplified();
        const QString refusal = problem.isEmpty() ? TTitleCoder::refusal(text) : problem;
        if (refusal.isEmpty())
            return stream.submit(parts.before, text, parts.after);
        ++fRefused;
        writeError(QStringLiteral("%1:%2: %3").arg(input).arg(line).arg(refusal));
        return stream.submit(parts.before + fLayout->emptyPart(), {}, parts.after);
    }

    // The exit status, once every row has been written, and what is said of the whole run.
    int ended(const TTitleReader& reader, bool complete) {
        if (!fOut.ok())
            return fOut.readerGone() ? kExitDone : kExitUnwritable;
        if (!complete) {
            fOut.flush(); // the rows before the fault stand; a file is left as it was
            writeError(reader.error());
            return kExitUnreadable;
        }
        writeHeader(reader);
        fLayout->reportEnd(reader.displayName());
        if (fRows == 0 && !fOptions.column.isEmpty())
            writeError(QStringLiteral("warning: %1: the file has a header and no rows").arg(reader.displayName()));
        if (!fOut.commit())
            return fOut.readerGone() ? kExitDone : kExitUnwritable;
        if (fRefused > 0) {
            writeError(QStringLiteral("lines refused: %1 of %2").arg(fRefused).arg(fRows));
            return kExitRefused;
        }
        return kExitDone;
    }

    // The header goes out with the first row, or at the end: once the input is known to be readable.
    void writeHeader(const TTitleReader& reader) {
        if (std::exchange(fHeaderWritten, true))
            return;
        if (fOptions.byteOrderMark || !fOptions.output.isEmpty())
            fOut.write("\xEF\xBB\xBF");
        const QByteArray header = fLayout->header(reader.header());
        if (fOptions.header)
            fOut.write(header);
    }

    // A row without a title to code has its whole line but the end in its own parts.
    bool writeRow(const QByteArray& before, const TCodedTitle* title, const QByteArray& after) {
        if (!title)
            return fOut.write(before + after + "\r\n");
        for (const QByteArray& part : title->parts)
            if (!fOut.write(before + part + after + "\r\n"))
                return false;
        return true;
    }

    const TCodeOptions& fOptions;
    TCodeOutput& fOut;
    std::unique_ptr<TRowLayout> fLayout;
    bool fHeaderWritten = false;
    qint64 fRows = 0;
    qint64 fRefused = 0;
};

} // namespace

int main(int argc, char* argv[]) {
    // A reader of the output that goes away (| head) ends the run through a failed write,
    // quietly, rather than through the signal.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    TCodeOptions options;
    try {
        options = parseCodeOptions(args);
    } catch (const TUsageError& e) {
        writeError(e.message);
        writeError(QStringLiteral("usage: ") + QLatin1String(kCodeUsage));
        std::fprintf(stderr, "Try 'velmora-code --help' for more information.\n");
        return kExitUsage;
    }
    TCodeOutput out;
    int status = kExitDone;
    if (options.help || options.version) {
        out.write(options.help ? QByteArray("Usage: ") + kCodeUsage + '\n' + kCodeHelp
                               : QByteArrayLiteral("velmora-code (Velmora) " VELMORA_VERSION "\n"));
        return out.commit() || out.readerGone() ? kExitDone : kExitUnwritable;
    }
    try {
        status = TCodingRun(options, out).run();
    } catch (const ESQLiteException& e) {
        writeError(QStringLiteral("%1: cannot read the database: %2").arg(options.database, e.Message()));
        status = kExitUnreadable;
    } catch (const Exception& e) {
        writeError(e.Message());
        status = kExitUnreadable;
    }
    return status;
}
