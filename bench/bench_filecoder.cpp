// The file coder on the ESCO import: a file of 100,000 rows holding 2,000 distinct titles
// (repeated in other letter case and spacing, as a survey's answers are) coded through
// TFileCoder, against a file of those 2,000 titles once each through the same worker.
// Coding each distinct title once, the repeats should cost little more than reading them.
//
// Run: VELMORA_BENCH_DB=FILE build/bench/velmora_bench_filecoder --benchmark_enable_random_interleaving=true
// (scripts/bench passes its ESCO import).

#include "bench/BenchDatabase.h"
#include "bench/RatioReporter.h"
#include "classification/USQLiteDatabase.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCoderWorkers.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDistinctTitles = 2000;
constexpr int kFileRows = 100000;

TTitleCoder* gCoder = nullptr;
QString* gDistinctFile = nullptr;
QString* gRepeatedFile = nullptr;

// Everyday titles from the database's own labels: English alternative titles and, for a
// fifth, Arabic occupation titles.
QStringList distinctTitles(TSQLiteDatabase& database) {
    QStringList titles;
    const auto arabic = database.GetTable(
        QStringLiteral("select distinct ar_title from occupation where length(code) = 7 order by code limit %1")
            .arg(kDistinctTitles / 5));
    for (; !arabic->Eof(); arabic->Next())
        titles.append(arabic->FieldAsString(0));
    const auto english = database.GetTable(QStringLiteral("select distinct lower(label) from occupation_label "
                                                          "where lang = 'en' order by rowid limit %1")
                                               .arg(kDistinctTitles - titles.size()));
    for (; !english->Eof(); english->Next())
        titles.append(english->FieldAsString(0));
    return titles;
}

// The title as another row may write it: in capitals, capitalised, with spaces doubled.
QString variant(const QString& title, int row) {
    switch (row % 4) {
    case 1: return title.toUpper();
    case 2: return title.left(1).toUpper() + title.mid(1);
    case 3: return QString(title).replace(u' ', QStringLiteral("  "));
    default: return title;
    }
}

QString writeTitles(const QString& path, int rows, const std::function<QString(int row)>& titleOf) {
    const QString error = writeCsvFile(path, {QStringLiteral("id"), QStringLiteral("title")}, rows, [&](qint64 row) {
        const int at = static_cast<int>(row);
        return QStringList{QString::number(at + 1), titleOf(at)};
    });
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    return path;
}

// Codes a file on the worker as the page does, the UI thread asleep until a hand-off comes.
void codeFile(benchmark::State& state, const QString& path) {
    for (auto _ : state) {
        qint64 rows = 0;
        bool ended = false;
        TFileCoder coder(
            *gCoder, path, 1, {},
            {.onBegin = [](const QStringList&, qint64, const QStringList&) {},
             .onRows = [&rows](std::vector<TCodedRow> batch) { rows += static_cast<qint64>(batch.size()); },
             .onEnd = [&ended](const QString&) { ended = true; }});
        coder.start();
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.counters["rows"] = static_cast<double>(rows);
    }
}

void BM_DistinctTitles(benchmark::State& state) { codeFile(state, *gDistinctFile); }
void BM_RepeatedTitles(benchmark::State& state) { codeFile(state, *gRepeatedFile); }

BENCHMARK(BM_DistinctTitles)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(7);
BENCHMARK(BM_RepeatedTitles)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(7);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    const QString databasePath = benchDatabase("velmora_bench_filecoder");
    if (databasePath.isEmpty())
        return 2;
    TSQLiteDatabase database(databasePath);
    TTitleCoder coder(database);
    const QStringList titles = distinctTitles(database);
    QTemporaryDir folder;
    QString distinct = writeTitles(folder.filePath(QStringLiteral("distinct.csv")), static_cast<int>(titles.size()),
                                   [&](int row) { return titles[row]; });
    // Each title's rows spread through the file, its first as written, the others in turn varied.
    QString repeated = writeTitles(folder.filePath(QStringLiteral("repeated.csv")), kFileRows, [&](int row) {
        return variant(titles[(static_cast<qsizetype>(row) * 7919) % titles.size()],
                       row / static_cast<int>(titles.size()));
    });
    std::printf("%lld distinct titles; a file of %d rows of them\n", static_cast<long long>(titles.size()), kFileRows);
    gCoder = &coder;
    gDistinctFile = &distinct;
    gRepeatedFile = &repeated;

    TRatioReporter reporter({}, {{"100,000 rows of 2,000 titles", "BM_RepeatedTitles", "BM_DistinctTitles"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
