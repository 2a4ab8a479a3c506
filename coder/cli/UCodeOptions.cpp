/*
 * Parses velmora-code's command line into TCodeOptions. The arguments are read one at a time, each
 * recognised option's value going through a small converter that throws TUsageError on bad input.
 * Once the whole line is read, checkTogether rejects combinations that no single option can catch.
 * threads() resolves the default job count, and kCodeUsage and kCodeHelp hold the text that --help
 * prints.
 */
#include "coder/cli/UCodeOptions.h"

#include <QFileInfo>
#include <algorithm>
#include <thread>

namespace {

// Upper bound for --top; the help text states the same 1 to 100 range.
constexpr int kMaxTop = 100;
// Caps both --jobs and the job count taken from the hardware when --jobs is absent.
constexpr int kMaxJobs = 64;

// The value of an option given as "--name VALUE", "--name=VALUE" or "-x VALUE".
QString optionValue(const QStringList& args, qsizetype& i, const QString& name) {
    // For a long option with '=' after its first character, the value is everything after the
    // first '=': "--top=5" gives "5", "--top=" gives an empty value. Otherwise the next argument
    // is the value, and i is advanced so the caller's loop skips it.
    const QString& arg = args.at(i);
    const qsizetype equals = arg.indexOf(u'=');
    if (arg.startsWith(QLatin1String("--")) && equals > 0)
        return arg.mid(equals + 1);
    // The error names the option as the user typed it, long or short.
    if (i + 1 >= args.size())
        throw TUsageError{QStringLiteral("option '%1' requires an argument").arg(name)};
    return args.at(++i);
}

// Both bounds are inclusive. Text that is not a number, or "0" for --top, fails with the allowed
// range in the message.
int numberIn(const QString& value, int lowest, int highest, const char* what) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < lowest || number > highest)
        throw TUsageError{
            QStringLiteral("invalid %1 '%2' (%3 to %4)").arg(QLatin1String(what), value).arg(lowest).arg(highest)};
    return number;
}

// Only these exact lowercase spellings are accepted.
TCodingLevel codingLevel(const QString& value) {
    if (value == QLatin1String("occupation"))
        return TCodingLevel::Occupation;
    if (value == QLatin1String("unit-group"))
        return TCodingLevel::UnitGroup;
    throw TUsageError{QStringLiteral("invalid level '%1' (occupation or unit-group)").arg(value)};
}

TTextEncoding textEncoding(const QString& value) {
    // Case, '-' and '_' are dropped before comparing, so "UTF-8", "utf_8" and "Utf8" all mean
    // UTF-8, and "Windows-1256" matches windows1256.
    const QString name = value.toLower().remove(u'-').remove(u'_');
    if (name == QLatin1String("auto"))
        return TTextEncoding::Detect;
    if (name == QLatin1String("utf8"))
        return TTextEncoding::Utf8;
    if (name == QLatin1String("utf16le"))
        return TTextEncoding::Utf16LE;
    if (name == QLatin1String("utf16be"))
        return TTextEncoding::Utf16BE;
    if (name == QLatin1String("windows1256") || name == QLatin1String("cp1256"))
        return TTextEncoding::Windows1256;
    throw TUsageError{
        QStringLiteral("invalid encoding '%1' (auto, utf-8, utf-16le, utf-16be or windows-1256)").arg(value)};
}

// A tab can be given as a literal tab character, as "tab", or as the two characters backslash and
// t.
char delimiterOf(const QString& value) {
    const QString name = value.toLower();
    if (name == QLatin1String(",") || name == QLatin1String("comma"))
        return ',';
    if (name == QLatin1String(";") || name == QLatin1String("semicolon"))
        return ';';
    if (name == QLatin1String("\t") || name == QLatin1String("tab") || name == QLatin1String("\\t"))
        return '\t';
    throw TUsageError{QStringLiteral("invalid delimiter '%1' (comma, semicolon or tab)").arg(value)};
}

// Whitespace-only text counts as empty. The value comes back untrimmed, so the caller decides
// whether to trim.
QString nonEmpty(const QString& value, const char* what) {
    if (value.trimmed().isEmpty())
        throw TUsageError{QStringLiteral("the %1 is empty").arg(QLatin1String(what))};
    return value;
}

// What the options say together that none says alone.
void checkTogether(const TCodeOptions& options, bool delimiterGiven) {
    // Help and version skip every other check, so --help works without --database.
    if (options.help || options.version)
        return;
    if (options.database.isEmpty())
        throw TUsageError{QStringLiteral("missing --database FILE")};
    // suggestionRows is true without --column or with --top, and those layouts have no review
    // column to mark.
    if (options.reviewBelow && options.suggestionRows())
        throw TUsageError{QStringLiteral("--review-below marks a row of a CSV file: it needs --column and no --top")};
    // Only an explicit --delimiter is checked; the default of 0 means detect it from the header.
    if (delimiterGiven && options.column.isEmpty())
        throw TUsageError{QStringLiteral("--delimiter separates the fields of a CSV file: it needs --column")};
    // The output replaces its file whole: never a file the run reads from.
    for (const QString& read : {options.database, options.memory})
        if (!options.output.isEmpty() && !read.isEmpty() && QFileInfo(options.output) == QFileInfo(read))
            throw TUsageError{QStringLiteral("the output would replace '%1', which the run reads").arg(read)};
}

} // namespace

// hardware_concurrency may report 0 when the count is unknown: the clamp turns that into 1, and
// more than 64 cores into 64.
int TCodeOptions::threads() const {
    return jobs > 0 ? jobs : std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxJobs);
}

// Index 0 is the program's name. A repeated option overwrites its earlier value, and combinations
// are checked only after the loop, so option order does not matter.
TCodeOptions parseCodeOptions(const QStringList& args) {
    TCodeOptions options;
    bool inputGiven = false;
    bool optionsEnded = false;
    bool delimiterGiven = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // name is the text before the first '=', so "--top=5" matches "--top". Short names are
        // compared to the whole argument, so "-n5" and "-n=5" are not recognised.
        const QString name = arg.section(u'=', 0, 0);
        // Once "--" is seen, no argument matches an option, so the rest are treated as operands.
        const auto is = [&](const char* longName, const char* shortName = nullptr) {
            return !optionsEnded && (name == QLatin1String(longName) || (shortName && arg == QLatin1String(shortName)));
        };
        // Calling value consumes the next argument when the value is not attached with '='.
        const auto value = [&] { return optionValue(args, i, name.startsWith(QLatin1String("--")) ? name : arg); };
        // Only the first "--" ends the options; a later one becomes an operand.
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--help")) {
            options.help = true;
        } else if (!optionsEnded && arg == QLatin1String("--version")) {
            options.version = true;
        } else if (!optionsEnded && arg == QLatin1String("--bom")) {
            options.byteOrderMark = true;
        } else if (!optionsEnded && arg == QLatin1String("--no-header")) {
            options.header = false;
        } else if (is("--database", "-d")) {
            options.database = value();
        } else if (is("--column", "-c")) {
            options.column = nonEmpty(value(), "column name").trimmed();
        } else if (is("--memory", "-m")) {
            options.memory = value();
            // Only a truly empty name is refused here, as "--memory=" or an empty argument would
            // give; a blank name is not.
            if (options.memory.isEmpty())
                throw TUsageError{QStringLiteral("the memory's file name is empty")};
        } else if (is("--output", "-o")) {
            options.output = nonEmpty(value(), "output file name");
        } else if (is("--level", "-l")) {
            options.level = codingLevel(value());
        } else if (is("--top", "-n")) {
            // Absent --top leaves suggestions() at 3.
            options.top = numberIn(value(), 1, kMaxTop, "number of suggestions");
        } else if (is("--review-below", "-r")) {
            options.reviewBelow = numberIn(value(), 0, 100, "score");
        } else if (is("--jobs", "-j")) {
            options.jobs = numberIn(value(), 1, kMaxJobs, "number of jobs");
        } else if (is("--encoding", "-e")) {
            options.encoding = textEncoding(value());
        } else if (is("--delimiter")) {
            options.delimiter = delimiterOf(value());
            delimiterGiven = true;
        } else if (!optionsEnded && arg.startsWith(u'-') && arg != QLatin1String("-")) {
            throw TUsageError{QStringLiteral("unrecognized option '%1'").arg(arg)};
        } else if (inputGiven) {
            throw TUsageError{QStringLiteral("extra operand '%1'").arg(arg)};
        } else {
            options.input = arg;
            inputGiven = true;
        }
    }
    // Runs even when no input was given, since the input defaults to "-".
    checkTogether(options, delimiterGiven);
    return options;
}

// The usage line printed before kCodeHelp.
const char* const kCodeUsage = "velmora-code --database FILE [OPTION]... [INPUT]";

// The ranges stated here (1 to 100, 0 to 100, 1 to 64) repeat kMaxTop, kMaxJobs and the
// --review-below bounds, so change them together. The exit statuses listed are the program's
// contract with scripts.
const char* const kCodeHelp =
    "Suggest occupation codes for job titles written in Arabic, English or French.\n"
    "\n"
    "Reads INPUT, or standard input when INPUT is absent or -: one title a line, or,\n"
    "with --column, a CSV file with a header. The text is UTF-8, UTF-16 with a\n"
    "byte-order mark, or Windows-1256 (a line that is not UTF-8 is read in it), unless\n"
    "--encoding names it. Writes CSV (RFC 4180, UTF-8) to standard output, or to\n"
    "--output FILE, in input order. Each distinct title is coded once.\n"
    "\n"
    "With --column and without --top, each row of the file is written whole, its own\n"
    "columns first, then Velmora's:\n"
    "  velmora_code                 the code chosen: the occupation of the unit group\n"
    "                               that matched best (the unit group itself at --level\n"
    "                               unit-group, and when only its own texts matched)\n"
    "  velmora_unit_group           its four-digit unit group\n"
    "  velmora_unit_group_title_en  the unit group's title in English\n"
    "  velmora_unit_group_title_ar  and in Arabic\n"
    "  velmora_title_en             the code's title in English\n"
    "  velmora_title_ar             and in Arabic\n"
    "  velmora_score                the estimated chance, out of 100, that the unit group\n"
    "                               is right\n"
    "  velmora_label                the title, alternative title or example that\n"
    "                               matched, or \"decided before (N)\" (--memory)\n"
    "  velmora_flag                 \"needs more detail\" for a generic title that fits\n"
    "                               many unit groups, \"ambiguous\" when the first two are\n"
    "                               nearly tied, \"decided differently\" when people decided\n"
    "                               the title with more than one code (--memory);\n"
    "                               separated by a space, or empty\n"
    "  velmora_coder_code           the coder's own first code, where a memory chose\n"
    "  velmora_decided_by           \"coder\", \"memory\", or empty without a code\n"
    "  velmora_review               with --review-below N: \"review\" for a row a person\n"
    "                               should look at (no code, a score below N, a flag)\n"
    "Columns an earlier run or the program added (velmora_...) are replaced.\n"
    "\n"
    "For lines of titles, or with --top N, each title's best N unit groups are written\n"
    "one row each, under the header\n"
    "  line,input,rank,code,unit_group,score,label,flag\n"
    "where line is the line (data row for CSV) and the other columns are as above.\n"
    "A title without a suggestion gives one row with the rank and after empty.\n"
    "\n"
    "A title is refused when it is empty, longer than 200 characters, holds a control\n"
    "character, or is not text: its row is written without a code, and the reason goes\n"
    "to standard error with its line number.\n"
    "\n"
    "  -d, --database FILE    the classification database (SQLite), only read\n"
    "  -c, --column COLUMN    INPUT is CSV with a header: code the titles of COLUMN, a\n"
    "                         name (in letters of either case) or a number from 1\n"
    "  -n, --top N            N unit groups a title, one row each, 1 to 100 (default 3\n"
    "                         for lines of titles)\n"
    "  -l, --level LEVEL      what the code holds: occupation (the default) or\n"
    "                         unit-group\n"
    "  -r, --review-below N   with --column: mark the rows to review, N from 0 to 100\n"
    "  -m, --memory FILE      a coding memory (its database, or a CSV file exported\n"
    "                         from it), only read: the codes people decided for a title\n"
    "                         come first, the most decided first\n"
    "  -e, --encoding NAME    auto (the default), utf-8, utf-16le, utf-16be or\n"
    "                         windows-1256\n"
    "      --delimiter D      the CSV separator: comma, semicolon or tab (default:\n"
    "                         found in the header line)\n"
    "  -o, --output FILE      write to FILE, with a byte-order mark, only once the run\n"
    "                         has completed: a run that fails leaves FILE as it was\n"
    "      --bom              begin standard output with a byte-order mark, so that\n"
    "                         spreadsheet programs show Arabic\n"
    "      --no-header        write no header line (for parts coded apart and joined)\n"
    "  -j, --jobs N           code on N threads, 1 to 64 (default: one a core); the\n"
    "                         output is the same\n"
    "      --help             display this help and exit\n"
    "      --version          output version information and exit; with --database,\n"
    "                         also what data the database holds\n"
    "\n"
    "On a terminal, standard error shows the rows coded, the rate and the time left.\n"
    "Warnings (an optional table of the database left out, a memory that cannot be\n"
    "read, a file with a header and no rows) go to standard error.\n"
    "\n"
    "Exit status:\n"
    "  0  the run completed; also when the reader of the output has gone (| head)\n"
    "  1  the database or the input cannot be read; the rows before the fault stand on\n"
    "     standard output, and --output leaves FILE as it was\n"
    "  2  a usage error\n"
    "  3  the output cannot be written (a full disk, a closed output)\n"
    "  4  the run completed, but some lines were refused: their count, and each\n"
    "     one's reason, are on standard error\n";
