// velmora-code run as a user runs it, in a child process, on a database named by
// VELMORA_BENCH_DB, each run's wall time measured around the child and its CPU and peak
// memory read from wait4():
//   - a census file of 1,000,000 rows drawing 20,000 distinct titles with a Zipf-like skew
//     (some repeats in other letter case or spacing) against the 20,000 once each: coding
//     each distinct title once, the repeats should cost little more than reading them;
//   - the 20,000 on two coding threads against one;
//   - the census run's peak memory against the coder's index alone (a file of the header).
//
// Run: VELMORA_BENCH_DB=FILE [VELMORA_BENCH_REPEATS=N] build/bench/velmora_bench_cli
//        --benchmark_enable_random_interleaving=true
// (scripts/bench passes its ESCO import; 3 repetitions unless VELMORA_BENCH_REPEATS says).
// With --write-inputs DIR it writes the three inputs into DIR and stops, for
// scripts/check-bench-cli-inputs.

#include "bench/BenchDatabase.h"
#include "bench/RatioReporter.h"
#include "classification/USQLiteDatabase.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCodingMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qsizetype kTitlesPerLanguage = 10000;
constexpr qint64 kCensusRows = 1000000;
constexpr quint32 kSeed = 1949;
constexpr int kDefaultRepetitions = 3;

struct TInputs {
    QString distinct;
    QString census;
    QString header;
    QString output; // the coded file of each run, removed after it
    QString errors; // each run's standard error, shown when it fails
};

const TInputs* gInputs = nullptr;
QString* gDatabase = nullptr;

// Each occupation's title as the database has it, then with every modifier before or after
// it, shuffled; the first count whose coder's keys differ, or none if the database has
// too few.
QStringList titlesOf(TSQLiteDatabase& database, const QString& column, const QStringList& before,
                     const QStringList& after, qsizetype count, QRandomGenerator& random, QSet<QString>& keys) {
    QStringList candidates;
    const auto table = database.GetTable(
        QStringLiteral("select %1 from occupation where length(code) = 7 and trim(%1) <> '' order by code")
            .arg(column));
    for (; !table->Eof(); table->Next()) {
        const QString title = table->FieldAsString(0).simplified();
        candidates.append(title);
        for (const QString& modifier : before)
            candidates.append(modifier + u' ' + title);
        for (const QString& modifier : after)
            candidates.append(title + u' ' + modifier);
    }
    for (qsizetype at = candidates.size() - 1; at > 0; --at)
        candidates.swapItemsAt(at, random.bounded(at + 1));
    QStringList titles;
    for (const QString& candidate : candidates) {
        if (titles.size() == count)
            break;
        // The coder refuses a title of more than 200 characters.
        if (candidate.size() <= 200 && !keys.contains(TCodingMemory::key(candidate))) {
            keys.insert(TCodingMemory::key(candidate));
            titles.append(candidate);
        }
    }
    return titles.size() == count ? titles : QStringList();
}

// Half English, half Arabic, as senior, assistant, head, junior or trainee staff write them.
QStringList distinctTitles(TSQLiteDatabase& database, QRandomGenerator& random) {
    QSet<QString> keys;
    const QStringList english = titlesOf(database, QStringLiteral("en_title"),
                                         {QStringLiteral("senior"), QStringLiteral("assistant"), QStringLiteral("head"),
                                          QStringLiteral("junior"), QStringLiteral("trainee")},
                                         {}, kTitlesPerLanguage, random, keys);
    const QStringList arabic =
        titlesOf(database, QStringLiteral("ar_title"),
                 {QStringLiteral(u"مساعد"), QStringLiteral(u"رئيس"), QStringLiteral(u"نائب")},
                 {QStringLiteral(u"أول"), QStringLiteral(u"متدرب")}, kTitlesPerLanguage, random, keys);
    if (english.isEmpty() || arabic.isEmpty())
        return {};
    QStringList titles = english + arabic;
    for (qsizetype at = titles.size() - 1; at > 0; --at)
        titles.swapItemsAt(at, random.bounded(at + 1));
    return titles;
}

// Rows per title: the title of rank r about 1/r as often as the first, each at least once.
std::vector<qint64> zipfCounts(qsizetype titles, qint64 rows) {
    double harmonic = 0;
    for (qsizetype rank = 1; rank <= titles; ++rank)
        harmonic += 1.0 / static_cast<double>(rank);
    const auto spare = static_cast<double>(rows - titles);
    std::vector<qint64> counts(static_cast<size_t>(titles));
    qint64 total = 0;
    for (size_t rank = 0; rank < counts.size(); ++rank) {
        counts[rank] = 1 + static_cast<qint64>(std::floor(spare / static_cast<double>(rank + 1) / harmonic));
        total += counts[rank];
    }
    for (size_t rank = 0; total < rows; ++rank, ++total)
        ++counts[rank % counts.size()];
    return counts;
}

// The title as another row may write it: in capitals, capitalised, with spaces doubled, or
// with a blank at either end; as written when the coder would not take the change as the
// same title.
QString variant(const QString& title, quint32 kind) {
    QString written;
    switch (kind) {
    case 0: written = title.toUpper(); break;
    case 1: written = title.left(1).toUpper() + title.mid(1); break;
    case 2: written = QString(title).replace(u' ', QStringLiteral("  ")); break;
    default: written = u' ' + title + u' '; break;
    }
    return TCodingMemory::key(written.simplified()) == TCodingMemory::key(title) ? written : title;
}

void writeTable(const QString& path, qint64 rows, const std::function<QStringList(qint64 row)>& fieldsOf) {
    const QString error =
        writeCsvFile(path, {QStringLiteral("id"), QStringLiteral("title"), QStringLiteral("region")}, rows, fieldsOf);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
}

const QStringList kRegions{QStringLiteral("capital"), QStringLiteral("north"), QStringLiteral("south"),
                           QStringLiteral("east"),    QStringLiteral("west"),  QStringLiteral("coast")};

// distinct.csv, census.csv and header.csv in folder, the same for the same database; false
// after a message when the database has too few occupations.
bool writeInputs(const QString& folder, const QString& databasePath) {
    QRandomGenerator random(kSeed);
    QStringList titles;
    {
        TSQLiteDatabase database(databasePath); // closed before any run: see runProgram()
        titles = distinctTitles(database, random);
    }
    if (titles.isEmpty()) {
        std::fprintf(stderr, "velmora_bench_cli: the database has too few occupations for %lld distinct titles\n",
                     static_cast<long long>(2 * kTitlesPerLanguage));
        return false;
    }
    const auto region = [&random] { return kRegions[random.bounded(kRegions.size())]; };
    writeTable(QDir(folder).filePath(QStringLiteral("distinct.csv")), titles.size(), [&](qint64 row) {
        return QStringList{QString::number(row + 1), titles[row], region()};
    });
    writeTable(QDir(folder).filePath(QStringLiteral("header.csv")), 0, {});

    // The ranks follow the shuffled titles; the rows are shuffled in turn.
    std::vector<qsizetype> titleOfRow;
    titleOfRow.reserve(kCensusRows);
    const std::vector<qint64> counts = zipfCounts(titles.size(), kCensusRows);
    for (size_t title = 0; title < counts.size(); ++title)
        titleOfRow.insert(titleOfRow.end(), static_cast<size_t>(counts[title]), static_cast<qsizetype>(title));
    for (size_t at = titleOfRow.size() - 1; at > 0; --at)
        std::swap(titleOfRow[at], titleOfRow[random.bounded(static_cast<quint32>(at + 1))]);
    // A title's first row as written; a fifth of its repeats written otherwise.
    std::vector<bool> seen(counts.size(), false);
    writeTable(QDir(folder).filePath(QStringLiteral("census.csv")), kCensusRows, [&](qint64 row) {
        const qsizetype title = titleOfRow[static_cast<size_t>(row)];
        const bool repeat = seen[static_cast<size_t>(title)];
        seen[static_cast<size_t>(title)] = true;
        const QString written =
            repeat && random.bounded(5) == 0 ? variant(titles[title], random.bounded(4)) : titles[title];
        return QStringList{QString::number(row + 1), written, region()};
    });
    return true;
}

struct TChildRun {
    double wallSeconds = 0;
    double cpuMilliseconds = 0;
    double peakMiB = 0;
    QString failure; // empty when the program ended with status 0
};

double seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Runs velmora-code with arguments, its standard output thrown away, its errors kept. fork(),
// not posix_spawn(): a child's peak memory starts at what it shares of this process when
// it is made, which is this process's resident size after fork() but its peak after vfork().
TChildRun runProgram(const QStringList& arguments) {
    std::vector<QByteArray> texts{QByteArrayLiteral(VELMORA_CODE_PROGRAM)};
    for (const QString& argument : arguments)
        texts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    const int output = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int errors =
        ::open(QFile::encodeName(gInputs->errors).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (output < 0 || errors < 0)
        qFatal("velmora_bench_cli: cannot open the child's output: %s", std::strerror(errno));

    TChildRun run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output, STDOUT_FILENO);
        ::dup2(errors, STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    pid_t waited = -1;
    if (child > 0)
        do
            waited = ::wait4(child, &status, 0, &usage);
        while (waited < 0 && errno == EINTR);
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(output);
    ::close(errors);
    QFile::remove(gInputs->output);

    run.cpuMilliseconds = (seconds(usage.ru_utime) + seconds(usage.ru_stime)) * 1e3;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024; // in KiB on Linux
    if (child < 0 || waited < 0)
        run.failure = QStringLiteral("cannot run %1: %2")
                          .arg(QLatin1String(argv[0]), QString::fromLocal8Bit(std::strerror(errno)));
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile log(gInputs->errors);
        const QString said = log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.read(2000)) : QString();
        run.failure = QStringLiteral("%1 %2 ended with %3 %4: %5")
                          .arg(QLatin1String(argv[0]), arguments.join(u' '),
                               WIFEXITED(status) ? QStringLiteral("status") : QStringLiteral("signal"))
                          .arg(WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status))
                          .arg(said.trimmed());
    }
    return run;
}

QStringList codingArguments(const QString& input, int jobs) {
    return {QStringLiteral("--database"),
            *gDatabase,
            QStringLiteral("--column"),
            QStringLiteral("title"),
            QStringLiteral("--jobs"),
            QString::number(jobs),
            QStringLiteral("--output"),
            gInputs->output,
            input};
}

// One run of the program an iteration, its wall time the iteration's; false after the
// error when it failed.
bool measureRun(benchmark::State& state, const QString& input, int jobs) {
    const TChildRun run = runProgram(codingArguments(input, jobs));
    if (!run.failure.isEmpty()) {
        state.SkipWithError(qPrintable(run.failure));
        return false;
    }
    state.SetIterationTime(run.wallSeconds);
    state.counters[TRatioReporter::kChildCpuCounter] = run.cpuMilliseconds;
    state.counters["peak_MiB"] = run.peakMiB;
    return true;
}

void codeFile(benchmark::State& state, const QString& input, int jobs) {
    for (auto _ : state)
        if (!measureRun(state, input, jobs))
            break;
}

// The census, then, not timed, the header alone: the census's peak beyond the index.
void BM_CensusOneThread(benchmark::State& state) {
    for (auto _ : state) {
        if (!measureRun(state, gInputs->census, 1))
            break;
        const TChildRun indexOnly = runProgram(codingArguments(gInputs->header, 1));
        if (!indexOnly.failure.isEmpty()) {
            state.SkipWithError(qPrintable(indexOnly.failure));
            break;
        }
        state.counters["index_peak_MiB"] = indexOnly.peakMiB;
        state.counters["beyond_index_MiB"] = state.counters["peak_MiB"] - indexOnly.peakMiB;
    }
}
void BM_DistinctOneThread(benchmark::State& state) { codeFile(state, gInputs->distinct, 1); }
void BM_DistinctTwoThreads(benchmark::State& state) { codeFile(state, gInputs->distinct, 2); }

void registerBenchmarks(int repetitions) {
    const std::pair<const char*, void (*)(benchmark::State&)> benchmarks[]{
        {"BM_CensusOneThread", BM_CensusOneThread},
        {"BM_DistinctOneThread", BM_DistinctOneThread},
        {"BM_DistinctTwoThreads", BM_DistinctTwoThreads}};
    for (const auto& [name, function] : benchmarks)
        benchmark::RegisterBenchmark(name, function)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(repetitions);
}

const std::vector<TRatioReporter::TFigure> kFigures{
    {"census 1M rows over the 20,000 alone", "BM_CensusOneThread", "BM_DistinctOneThread"},
    // Time at one thread over time at two: how many times the rate two threads code at.
    {"2 threads' rate over 1 thread's", "BM_DistinctOneThread", "BM_DistinctTwoThreads"},
    {"census peak MiB over the index alone", "BM_CensusOneThread:peak_MiB", "BM_CensusOneThread:index_peak_MiB"},
    {"census MiB beyond the index", "BM_CensusOneThread:beyond_index_MiB", ""},
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const bool inputsOnly = argc == 3 && qstrcmp(argv[1], "--write-inputs") == 0;
    if (argc > 1 && !inputsOnly) {
        std::fprintf(stderr, "usage: velmora_bench_cli [BENCHMARK OPTIONS] | --write-inputs DIR\n");
        return 2;
    }
    QString databasePath = benchDatabase("velmora_bench_cli");
    if (databasePath.isEmpty())
        return 2;
    if (inputsOnly) {
        const QString inputsFolder = QString::fromLocal8Bit(argv[2]);
        return QDir().mkpath(inputsFolder) && writeInputs(inputsFolder, databasePath) ? 0 : 1;
    }

    QTemporaryDir folder;
    if (!folder.isValid() || !writeInputs(folder.path(), databasePath))
        return 1;
    const TInputs inputs{folder.filePath(QStringLiteral("distinct.csv")), folder.filePath(QStringLiteral("census.csv")),
                         folder.filePath(QStringLiteral("header.csv")), folder.filePath(QStringLiteral("coded.csv")),
                         folder.filePath(QStringLiteral("errors.txt"))};
    gInputs = &inputs;
    gDatabase = &databasePath;
    std::printf("%lld distinct titles, half English, half Arabic; a census of %lld rows of them\n",
                static_cast<long long>(2 * kTitlesPerLanguage), static_cast<long long>(kCensusRows));

    const char* repetitions = std::getenv("VELMORA_BENCH_REPEATS");
    registerBenchmarks(repetitions ? std::max(1, std::atoi(repetitions)) : kDefaultRepetitions);
    TRatioReporter reporter({}, kFigures);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
