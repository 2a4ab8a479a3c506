// Coding a title with the coder alone against the coder and a coding memory of 100,000
// entries (made-up titles, and a real one for every fifth sample title): the memory's
// lookup and applyMemory are what a title coded with the memory costs more.
// Run: VELMORA_BENCH_DB=FILE build/bench/velmora_bench_memory --benchmark_enable_random_interleaving=true

#include "bench/BenchDatabase.h"
#include "bench/RatioReporter.h"
#include "classification/USQLiteDatabase.h"
#include "coder/UTitleAnalyzer.h"
#include "coder/UTitleCoder.h"
#include "coder/tasks/UCodingMemory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Only entries below the number of sample titles that are multiples of five are real titles: with
// 400 sample titles, entries 0, 5, …, 395 are the 80 remembered ones, and the rest are made up.
constexpr int kMemoryEntries = 100000;
// Caps the sample at the query's 300 English and 100 Arabic rows.
constexpr int kSampleTitles = 400;

// Set by main before the benchmarks run, since a benchmark function receives only its state.
TTitleCoder* gCoder = nullptr;
TCodingMemory* gMemory = nullptr;
const QStringList* gTitles = nullptr;
const QSet<QString>* gKnownCodes = nullptr;

// Walks the sample titles in the same wrapping order as BM_CoderWithMemory, so the two differ only
// by the memory's lookup and applyMemory.
void BM_CoderAlone(benchmark::State& state) {
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(gCoder->code(gTitles->at(next), 5));
        next = (next + 1) % gTitles->size();
    }
}

void BM_CoderWithMemory(benchmark::State& state) {
    qsizetype next = 0;
    for (auto _ : state) {
        TCodingResult result = gCoder->code(gTitles->at(next), 5);
        // The lookup uses the same title the coder just coded, and the result is adjusted against
        // every occupation code of the database.
        applyMemory(result, gMemory->lookup(gTitles->at(next)), *gKnownCodes);
        benchmark::DoNotOptimize(result);
        next = (next + 1) % gTitles->size();
    }
}

// Nine repetitions of at least a second each; the reporter pairs repetition i of one benchmark
// with repetition i of the other.
BENCHMARK(BM_CoderAlone)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(9);
BENCHMARK(BM_CoderWithMemory)->Unit(benchmark::kMillisecond)->MinTime(1)->Repetitions(9);

// Made-up titles of real words, each with a real code; every fifth sample title remembered.
void fillMemory(const QString& path, const QStringList& titles, const QStringList& codes) {
    auto memory = TCodingMemory::open(path, false);
    // The folder, and the CSV in it, are removed when this function returns, after importCsv has
    // read the file.
    QTemporaryDir folder;
    const QString csv = folder.filePath(QStringLiteral("memory.csv"));
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(csv));
    file.write("title,language,code,count,last_decided\n");
    for (int entry = 0; entry < kMemoryEntries; ++entry) {
        const bool real = entry < titles.size() && entry % 5 == 0;
        // A made-up title is the first word of one title, the last word of another and the entry
        // number. For entry 1 with 400 titles, that is the first word of titles[319] and the last
        // word of titles[31], then "1". The trailing number keeps the made-up titles distinct.
        const QString title = real ? titles[entry]
                                   : QStringLiteral("%1 %2 %3")
                                         .arg(titles[(entry * 7919) % titles.size()].section(u' ', 0, 0),
                                              titles[(entry * 31) % titles.size()].section(u' ', -1))
                                         .arg(entry);
        // Codes are spread by a stride of 13: entry 2 takes codes[26].
        const QString code = codes[(entry * 13) % codes.size()];
        // Inner quotes are doubled as CSV quoting needs. The language is "ar" when the analyzer
        // finds Arabic, and the count runs from 1 to 7.
        file.write(QStringLiteral("\"%1\",%2,%3,%4,2024-01-01T00:00:00Z\n")
                       .arg(QString(title).replace(u'"', QStringLiteral("\"\"")),
                            TTitleAnalyzer::isArabic(title) ? QStringLiteral("ar") : QStringLiteral("en"), code)
                       .arg(1 + entry % 7)
                       .toUtf8());
    }
    file.close();
    memory->importCsv(csv, QSet<QString>(codes.begin(), codes.end()));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Empty when VELMORA_BENCH_DB names no existing file; the message is already printed.
    const QString databasePath = benchDatabase("velmora_bench_memory");
    if (databasePath.isEmpty())
        return 2;
    TSQLiteDatabase database(databasePath);
    TTitleCoder coder(database);
    QStringList codes;
    for (const auto table = database.GetTable(QStringLiteral("select code from occupation")); !table->Eof();
         table->Next())
        codes.append(table->FieldAsString(0));
    QStringList titles;
    // Every 97th English label by rowid, up to 300, followed by the Arabic titles of the first 100
    // seven-character codes; union all keeps any duplicates.
    for (const auto table = database.GetTable(
             QStringLiteral("select * from (select label from occupation_label where lang = 'en' and rowid % 97 = 0"
                            " order by rowid limit 300) union all select * from (select ar_title from occupation"
                            " where length(code) = 7 order by code limit 100)"));
         !table->Eof(); table->Next())
        titles.append(table->FieldAsString(0));
    titles = titles.mid(0, kSampleTitles);
    const QSet<QString> knownCodes(codes.begin(), codes.end());
    QTemporaryDir folder;
    // The memory filled here is released when fillMemory returns, then opened again from the same
    // file for the lookups.
    fillMemory(folder.filePath(QStringLiteral("memory.sqlite")), titles, codes);
    const auto memory = TCodingMemory::open(folder.filePath(QStringLiteral("memory.sqlite")), false);
    std::printf("%d memory entries, %lld sample titles\n", memory->size(), static_cast<long long>(titles.size()));
    gCoder = &coder;
    gMemory = memory.get();
    gTitles = &titles;
    gKnownCodes = &knownCodes;

    // No plain ratios; one figure, the memory's run against the coder alone.
    TRatioReporter reporter({}, {{"coding with a memory of 100,000 entries", "BM_CoderWithMemory", "BM_CoderAlone"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
