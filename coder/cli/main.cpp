// velmora-code: suggests occupation codes for a file of job titles, on the title coder.

#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCodingMemory.h"
#include "coder/tasks/UTitleReader.h"

#include <QSet>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const char* const kProgram = "velmora-code";

constexpr int kExitDone = 0;
constexpr int kExitUnreadable = 1;
constexpr int kExitUsage = 2;
constexpr int kExitUnwritable = 3;
constexpr int kMaxTop = 100;

struct TOptions {
    QString database;
    QString input = QStringLiteral("-");
    QString column;
    QString memory;
    int top = 3;
    TCodingLevel level = TCodingLevel::Occupation;
    bool help = false;
    bool version = false;
};

struct TUsageError {
    QString message;
};

// A message as a terminal shows it whole: line ends as line feeds (the database layer
// parts its messages with bare CRs, which would write each part over the last), and no
// other control character raw.
QString terminalText(QString message) {
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (QChar& c : message)
        if (c.category() == QChar::Other_Control && c != u'\n' && c != u'\t')
            c = QChar::ReplacementCharacter;
    return message;
}

void writeError(const QString& message) {
    const QByteArray text =
        (QString::fromLatin1(kProgram) + QStringLiteral(": ") + terminalText(message) + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
}

// Standard output, every write checked: the first that fails is reported, with its cause,
// and every later one refused, so that a run whose output is lost (a full disk, a closed
// output, a pipe whose reader has gone) ends at once and says so.
class TCheckedOutput {
public:
    // Writes text and passes it on at once, so that a pipeline sees each title's rows as
    // soon as they are known; false when it could not be written.
    bool write(QByteArrayView text) {
        const auto size = static_cast<size_t>(text.size());
        return ok() && check(std::fwrite(text.data(), 1, size, stdout) == size && std::fflush(stdout) == 0 &&
                             !std::ferror(stdout));
    }
    // Closes standard output; false when what was written did not all reach it.
    bool close() { return ok() && check(std::fflush(stdout) == 0 && !std::ferror(stdout) && std::fclose(stdout) == 0); }
    bool ok() const { return !fFailed; }

private:
    bool check(bool written) {
        if (!written) {
            writeError(QStringLiteral("cannot write the output: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            fFailed = true;
        }
        return written;
    }
    bool fFailed = false;
};

const char* const kUsage =
    "velmora-code --database FILE [--top N] [--level LEVEL] [--column NAME] [--memory FILE] [INPUT]";
// What --help writes after the usage line.
const char* const kHelp = "Suggest occupation codes for job titles written in Arabic, English or French.\n"
                          "\n"
                          "Reads one title per line from INPUT, or from standard input when INPUT is\n"
                          "absent or -. The text is UTF-8, with or without a byte-order mark, or UTF-16\n"
                          "with one. Writes CSV (RFC 4180, UTF-8) to standard output with the header\n"
                          "  line,input,rank,code,unit_group,score,label,flag\n"
                          "and, for each title, its best N unit groups in rank order, one row each:\n"
                          "  code        the code recorded: the occupation of the unit group that matched\n"
                          "              best, or the unit group itself at --level unit-group, and also when\n"
                          "              only the unit group's own texts matched\n"
                          "  unit_group  the four-digit unit group\n"
                          "  score       the estimated chance, out of 100, that the unit group is right\n"
                          "  label       the title, alternative title or example that matched, or\n"
                          "              \"decided before (N)\" for a code people decided N times (--memory)\n"
                          "  flag        the same on every row of the title: \"needs more detail\" for a\n"
                          "              generic title that fits many unit groups (the first is a guess; say\n"
                          "              what the work is), \"ambiguous\" when the first two unit groups are\n"
                          "              nearly tied (either may be right), \"decided differently\" when\n"
                          "              people decided the title with more than one code (--memory);\n"
                          "              separated by a space, or empty\n"
                          "A title without a suggestion gives one row with rank, code, unit_group, score,\n"
                          "label and flag empty; so does a title that is refused (empty, blank, longer than\n"
                          "200 characters, or holding a control character), whose reason goes to standard\n"
                          "error with its line number.\n"
                          "\n"
                          "  -d, --database FILE  the classification database (SQLite), only read\n"
                          "  -n, --top N          unit groups per title, 1 to 100 (default 3)\n"
                          "  -l, --level LEVEL    what the code column holds: occupation (the default) or\n"
                          "                       unit-group\n"
                          "  -c, --column NAME    INPUT is CSV with a header; code the titles of column NAME\n"
                          "                       (its line is the data row, 1 for the first after the header)\n"
                          "  -m, --memory FILE    a coding memory (its database, or a CSV file exported from\n"
                          "                       it), only read: the codes people decided for a title come\n"
                          "                       first, the most decided first; a code the classification\n"
                          "                       no longer has is left out\n"
                          "      --help           display this help and exit\n"
                          "      --version        output version information and exit\n"
                          "\n"
                          "Warnings about the database (an optional table left out, no occupations) and\n"
                          "about a memory that cannot be read (the titles are then coded without it) go\n"
                          "to standard error and do not change the exit status.\n"
                          "\n"
                          "Exit status: 0 when the run completed, 1 when the database or the input cannot\n"
                          "be read, 2 for a usage error, 3 when the output cannot be written (a full disk,\n"
                          "a closed output, a pipe whose reader has gone); the run then ends at once.\n";

// The value of an option given as "--name VALUE", "--name=VALUE" or "-x VALUE".
QString optionValue(const QStringList& args, qsizetype& i, const QString& name) {
    const QString& arg = args.at(i);
    const qsizetype equals = arg.indexOf(u'=');
    if (arg.startsWith(QLatin1String("--")) && equals > 0)
        return arg.mid(equals + 1);
    if (i + 1 >= args.size())
        throw TUsageError{QStringLiteral("option '%1' requires an argument").arg(name)};
    return args.at(++i);
}

TCodingLevel codingLevel(const QString& value) {
    if (value == QLatin1String("occupation"))
        return TCodingLevel::Occupation;
    if (value == QLatin1String("unit-group"))
        return TCodingLevel::UnitGroup;
    throw TUsageError{QStringLiteral("invalid level '%1' (occupation or unit-group)").arg(value)};
}

TOptions parseArguments(const QStringList& args) {
    TOptions options;
    bool inputGiven = false;
    bool optionsEnded = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        const QString name = arg.section(u'=', 0, 0);
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--help")) {
            options.help = true;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            options.version = true;
        } else if (!optionsEnded && (name == QLatin1String("--database") || arg == QLatin1String("-d"))) {
            options.database = optionValue(args, i, QStringLiteral("--database"));
        } else if (!optionsEnded && (name == QLatin1String("--column") || arg == QLatin1String("-c"))) {
            options.column = optionValue(args, i, QStringLiteral("--column"));
            if (options.column.trimmed().isEmpty())
                throw TUsageError{QStringLiteral("the column name is empty")};
        } else if (!optionsEnded && (name == QLatin1String("--memory") || arg == QLatin1String("-m"))) {
            options.memory = optionValue(args, i, QStringLiteral("--memory"));
            if (options.memory.isEmpty())
                throw TUsageError{QStringLiteral("the memory's file name is empty")};
        } else if (!optionsEnded && (name == QLatin1String("--level") || arg == QLatin1String("-l"))) {
            options.level = codingLevel(optionValue(args, i, QStringLiteral("--level")));
        } else if (!optionsEnded && (name == QLatin1String("--top") || arg == QLatin1String("-n"))) {
            const QString value = optionValue(args, i, QStringLiteral("--top"));
            bool ok = false;
            options.top = value.toInt(&ok);
            if (!ok || options.top < 1 || options.top > kMaxTop)
                throw TUsageError{
                    QStringLiteral("invalid number of suggestions '%1' (1 to %2)").arg(value).arg(kMaxTop)};
        } else if (!optionsEnded && arg.startsWith(u'-') && arg != QLatin1String("-")) {
            throw TUsageError{QStringLiteral("unrecognized option '%1'").arg(arg)};
        } else if (inputGiven) {
            throw TUsageError{QStringLiteral("extra operand '%1'").arg(arg)};
        } else {
            options.input = arg;
            inputGiven = true;
        }
    }
    if (!options.help && !options.version && options.database.isEmpty())
        throw TUsageError{QStringLiteral("missing --database FILE")};
    return options;
}

// Opens the database and builds the coder; an empty optional after a message.
std::unique_ptr<TTitleCoder> openCoder(const QString& path) {
    try {
        TSQLiteDatabase database(path);
        if (!database.TableExists(QStringLiteral("occupation"))) {
            writeError(QStringLiteral("%1: not a classification database (no occupation table)").arg(path));
            return nullptr;
        }
        auto coder = std::make_unique<TTitleCoder>(database);
        for (const QString& warning : coder->warnings())
            writeError(QStringLiteral("warning: ") + warning);
        return coder;
    } catch (const Exception& e) {
        writeError(QStringLiteral("%1: cannot read the database: %2").arg(path, e.Message()));
        return nullptr;
    }
}

// The people's decisions a run puts first, read from a memory it never writes. A memory
// that cannot be opened or read is reported once, and the titles are coded without it.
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
        std::vector<TMemoryEntry> remembered;
        if (fMemory)
            use([&] { remembered = fMemory->lookup(title); });
        return remembered;
    }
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
    std::unique_ptr<TCodingMemory> fMemory;
    QSet<QString> fKnownCodes; // the classification's: a stale remembered code is left out
};

// A title's suggestions, the memory's first, at most top of them.
TCodingResult codeTitle(TTitleCoder& coder, TRememberedCodes& memory, const QString& title, int top) {
    const std::vector<TMemoryEntry> remembered = memory.lookup(title);
    // The coder ranks as many more unit groups as the memory holds codes, so that a
    // remembered code it also suggests keeps the coder's score.
    TCodingResult result = coder.code(title, top + static_cast<int>(remembered.size()));
    applyMemory(result, remembered, memory.knownCodes());
    if (result.suggestions.size() > static_cast<size_t>(top))
        result.suggestions.resize(static_cast<size_t>(top));
    return result;
}

// The label column: what matched, or how often people decided the code.
QString labelField(const TCodeSuggestion& suggestion) {
    return suggestion.decided > 0 ? QStringLiteral("decided before (%1)").arg(suggestion.decided) : suggestion.label;
}

int codeTitles(const TOptions& options, TCheckedOutput& out) {
    const auto coder = openCoder(options.database);
    if (!coder)
        return kExitUnreadable;
    TRememberedCodes memory(options.memory, *coder);
    TTitleReader reader(options.input, options.column);
    if (!out.write(csvLine({"line", "input", "rank", "code", "unit_group", "score", "label", "flag"})))
        return kExitUnwritable;
    const bool complete =
        reader.read([&](qint64 line, const QString& title, const QString& problem, const QStringList&) {
            const QString number = QString::number(line);
            TCodingResult result;
            if (problem.isEmpty())
                // As on the page: a tab, or a line break inside a quoted field, separates words.
                result = codeTitle(*coder, memory, title.simplified(), options.top);
            else
                result = {TCodingResult::TStatus::Refused, problem, {}};
            if (result.status == TCodingResult::TStatus::Refused)
                writeError(QStringLiteral("%1:%2: %3").arg(reader.displayName(), number, result.reason));
            const QString flag = flagField(result.needsDetail, result.ambiguous, result.decidedDifferently);
            QByteArray rows;
            for (size_t rank = 0; rank < result.suggestions.size(); ++rank) {
                const TCodeSuggestion& s = result.suggestions[rank];
                rows += csvLine({number, title, QString::number(rank + 1), s.codeAt(options.level), s.unitGroup,
                                 QString::number(s.score), labelField(s), flag});
            }
            if (result.suggestions.empty())
                rows += csvLine({number, title, {}, {}, {}, {}, {}, {}});
            if (!out.write(rows))
                reader.stop();
        });
    if (!out.ok())
        return kExitUnwritable;
    if (!complete) {
        writeError(reader.error());
        return kExitUnreadable;
    }
    return kExitDone;
}

} // namespace

int main(int argc, char* argv[]) {
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    TOptions options;
    try {
        options = parseArguments(args);
    } catch (const TUsageError& e) {
        writeError(e.message);
        writeError(QStringLiteral("usage: ") + QLatin1String(kUsage));
        std::fprintf(stderr, "Try 'velmora-code --help' for more information.\n");
        return kExitUsage;
    }
    TCheckedOutput out;
    int status = kExitDone;
    if (options.help) {
        out.write(QByteArray("Usage: ") + kUsage + '\n' + kHelp);
    } else if (options.version) {
        out.write(QByteArrayLiteral("velmora-code (Velmora) " VELMORA_VERSION "\n"));
    } else {
        try {
            status = codeTitles(options, out);
        } catch (const Exception& e) {
            writeError(e.Message());
            status = kExitUnreadable;
        }
    }
    // A write the system takes in but cannot complete shows only when the output is closed.
    return (out.close() || status != kExitDone) ? status : kExitUnwritable;
}
