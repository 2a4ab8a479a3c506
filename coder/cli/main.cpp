// velmora-code: suggests occupation codes for a file of job titles, on the title coder.

#include "classification/UDataset.h"
#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"
#include "coder/cli/UCodeLayout.h"
#include "coder/cli/UCodeOptions.h"
#include "coder/cli/UCodeOutput.h"
#include "coder/cli/UCodeProgress.h"
#include "coder/tasks/UCodingMemory.h"
#include "coder/tasks/UStreamCoder.h"
#include "coder/tasks/UTitleReader.h"

#include <QSet>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <mutex>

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
            fLayout = suggestionRows(fOptions.level);
        else
            fLayout = keptColumns(database, *coder, fOptions.level, fOptions.reviewBelow);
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

namespace {

// The program's version and, with a database, what data that database holds; raises
// ESQLiteException when the database cannot be read.
QByteArray versionText(const QString& database) {
    QString text = QStringLiteral("velmora-code (Velmora) " VELMORA_VERSION "\n");
    if (database.isEmpty())
        return text.toUtf8();
    TSQLiteDatabase opened(database);
    const std::optional<TDataset> dataset = readDataset(opened);
    if (!dataset)
        return (text + QStringLiteral("Data: %1 does not say what data it holds\n").arg(database)).toUtf8();
    text += QStringLiteral("Data: %1\n").arg(dataset->englishSummary());
    if (!dataset->source.isEmpty())
        text += dataset->sourceAddress.isEmpty()
                    ? QStringLiteral("Source: %1\n").arg(dataset->source)
                    : QStringLiteral("Source: %1 <%2>\n").arg(dataset->source, dataset->sourceAddress);
    if (!dataset->official)
        text += QStringLiteral("Not the official Arab Standard Classification of Occupations.\n");
    if (!dataset->attribution.isEmpty())
        text += dataset->attribution + QLatin1Char('\n');
    return text.toUtf8();
}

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
    try {
        if (options.help || options.version) {
            out.write(options.help ? QByteArray("Usage: ") + kCodeUsage + '\n' + kCodeHelp
                                   : versionText(options.database));
            return out.commit() || out.readerGone() ? kExitDone : kExitUnwritable;
        }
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
