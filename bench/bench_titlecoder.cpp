// The title coder on the ESCO import and on 100,000 made-up occupations: coding one title
// against the coding with the full-text table's own BM25 ranking the candidates, and
// against the bare candidates (same MATCH expression, BM25 order, no ranking); building
// the index against reading its rows alone.
//
// Needs ESCO's CSV files ($VELMORA_ESCO_DIR or ../shared/data/esco beside the repository);
// the database is imported into a temporary folder.
// Run: build/bench/velmora_bench_coder

#include "bench/RatioReporter.h"
#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kSyntheticOccupations = 100000;
constexpr int kSampleTitles = 400;

// A database and the coder built over it.
struct TCodedDatabase {
    QString path;
    std::unique_ptr<TSQLiteDatabase> database;
    std::unique_ptr<TTitleCoder> coder;
    std::unique_ptr<TTitleCoder> rankedByFullText; // the same index, candidates by FTS5's BM25
};

QTemporaryDir* gFolder = nullptr;
TCodedDatabase* gEsco = nullptr;
TCodedDatabase* gSynthetic = nullptr;
QStringList* gTitles = nullptr; // alternative titles and Arabic titles of ESCO, as queries

QString escoFolder() {
    const QByteArray configured = qgetenv("VELMORA_ESCO_DIR");
    return configured.isEmpty() ? QStringLiteral(VELMORA_SOURCE_DIR "/../shared/data/esco")
                                : QString::fromLocal8Bit(configured);
}

void execute(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql, sqlite3_errmsg(db));
}

// 100,000 occupations below ESCO's unit groups, each with ESCO's titles and description
// of one occupation and a word of another's title, so that the vocabulary stays real.
void writeSynthetic(const QString& escoPath, const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    execute(db, ("attach '" + escoPath.toUtf8() + "' as esco").constData());
    execute(db, "create table occupation as select * from esco.occupation where length(code) < 7");
    execute(db, "create table occupation_label (code text, lang text, label text)");
    execute(db, "create temp table source as select row_number() over (order by code) - 1 as n, * "
                "from esco.occupation where length(code) = 7");
    execute(db, "create temp table units as select row_number() over (order by code) - 1 as n, code "
                "from esco.occupation where length(code) = 4");
    const QByteArray fill =
        QStringLiteral("with recursive serial(i) as (select 0 union all select i + 1 from serial where i < %1)"
                       " insert into occupation (code, ar_title, en_title, fr_title, en_description)"
                       " select u.code || printf('%03d', i / (select count(*) from units)),"
                       "  s.ar_title || ' ' || substr(t.ar_title, 1, instr(t.ar_title || ' ', ' ') - 1),"
                       "  s.en_title || ' ' || substr(t.en_title, 1, instr(t.en_title || ' ', ' ') - 1),"
                       "  s.fr_title || ' ' || substr(t.fr_title, 1, instr(t.fr_title || ' ', ' ') - 1),"
                       "  s.en_description"
                       " from serial"
                       " join units u on u.n = i % (select count(*) from units)"
                       " join source s on s.n = i % (select count(*) from source)"
                       " join source t on t.n = (i * 7919) % (select count(*) from source)")
            .arg(kSyntheticOccupations - 1)
            .toUtf8();
    execute(db, "begin");
    execute(db, fill.constData());
    execute(db, "insert into occupation_label select o.code, 'en', l.label from occupation o"
                " join source s on s.n = (o.rowid * 31) % (select count(*) from source)"
                " join esco.occupation_label l on l.rowid = (select min(rowid) from esco.occupation_label"
                " where code = s.code and lang = 'en') where length(o.code) = 7");
    execute(db, "commit");
    sqlite3_close(db);
}

TCodedDatabase open(const QString& path) {
    TCodedDatabase coded{path, std::make_unique<TSQLiteDatabase>(path), nullptr, nullptr};
    coded.coder = std::make_unique<TTitleCoder>(*coded.database);
    coded.rankedByFullText = coded.coder->copy();
    coded.rankedByFullText->useFullTextRelevance();
    return coded;
}

QStringList sampleTitles(TSQLiteDatabase& database) {
    QStringList titles;
    const auto english = database.GetTable(QStringLiteral(
        "select label from occupation_label where lang = 'en' and rowid % 97 = 0 order by rowid limit 300"));
    for (; !english->Eof(); english->Next())
        titles.append(english->FieldAsString(0));
    const auto arabic = database.GetTable(QStringLiteral(
        "select ar_title from occupation where length(code) = 7 and rowid % 29 = 0 order by code limit 100"));
    for (; !arabic->Eof(); arabic->Next())
        titles.append(arabic->FieldAsString(0));
    return titles.mid(0, kSampleTitles);
}

void codeTitles(benchmark::State& state, TTitleCoder& coder) {
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(coder.code(gTitles->at(next), 5));
        next = (next + 1) % gTitles->size();
    }
}

void bareQuery(benchmark::State& state, TCodedDatabase& coded) {
    qsizetype next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(coded.coder->matchEntries(gTitles->at(next)));
        next = (next + 1) % gTitles->size();
    }
}

void BM_BareQuery_Esco(benchmark::State& state) { bareQuery(state, *gEsco); }
void BM_CodeTitle_Esco(benchmark::State& state) { codeTitles(state, *gEsco->coder); }
void BM_CodeTitleFts5Rank_Esco(benchmark::State& state) { codeTitles(state, *gEsco->rankedByFullText); }
void BM_BareQuery_100k(benchmark::State& state) { bareQuery(state, *gSynthetic); }
void BM_CodeTitle_100k(benchmark::State& state) { codeTitles(state, *gSynthetic->coder); }
void BM_CodeTitleFts5Rank_100k(benchmark::State& state) { codeTitles(state, *gSynthetic->rankedByFullText); }

// Reading the rows the index is built from, through the database layer.
void BM_ReadRows_Esco(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(gEsco->database->GetTable(
            QStringLiteral("select code, ar_title, en_title, fr_title, ar_description, en_description, fr_description "
                           "from occupation order by code")));
        benchmark::DoNotOptimize(
            gEsco->database->GetTable(QStringLiteral("select code, lang, label from occupation_label")));
    }
}

// The coder is freed outside the timing: the program builds it once and frees it on leaving.
void BM_BuildIndex_Esco(benchmark::State& state) {
    for (auto _ : state) {
        auto coder = std::make_unique<TTitleCoder>(*gEsco->database);
        benchmark::DoNotOptimize(coder->occupationCount());
        state.PauseTiming();
        coder.reset();
        state.ResumeTiming();
    }
}

// Each query runs over a rotation of 400 titles: enough iterations cover them all.
BENCHMARK(BM_BareQuery_Esco)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CodeTitle_Esco)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CodeTitleFts5Rank_Esco)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BareQuery_100k)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CodeTitle_100k)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_CodeTitleFts5Rank_100k)->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly();
// CPU time is the whole process's, for the build and for its baseline alike.
BENCHMARK(BM_ReadRows_Esco)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_BuildIndex_Esco)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    const QString escoPath = folder.filePath(QStringLiteral("esco.db"));
    QProcess import;
    import.start(QStringLiteral("python3"),
                 {QStringLiteral(VELMORA_SOURCE_DIR "/scripts/import-esco"), escoFolder(), escoPath});
    if (!import.waitForFinished(300000) || import.exitCode() != 0) {
        std::fprintf(stderr, "skipped: cannot import ESCO from %s: %s\n", qPrintable(escoFolder()),
                     import.readAllStandardError().constData());
        return 0;
    }
    // The database layer starts the engine, as in the program, before the made-up database is written.
    TCodedDatabase esco = open(escoPath);
    const QString syntheticPath = folder.filePath(QStringLiteral("synthetic.db"));
    writeSynthetic(escoPath, syntheticPath);
    TCodedDatabase synthetic = open(syntheticPath);
    QStringList titles = sampleTitles(*esco.database);
    std::printf("ESCO: %d occupations, %d labels; synthetic: %d occupations, %d labels; %lld sample titles\n",
                esco.coder->occupationCount(), esco.coder->labelCount(), synthetic.coder->occupationCount(),
                synthetic.coder->labelCount(), static_cast<long long>(titles.size()));
    gFolder = &folder;
    gEsco = &esco;
    gSynthetic = &synthetic;
    gTitles = &titles;

    TRatioReporter reporter({{"BM_CodeTitle_Esco", "BM_CodeTitleFts5Rank_Esco"},
                             {"BM_CodeTitle_Esco", "BM_BareQuery_Esco"},
                             {"BM_CodeTitle_100k", "BM_CodeTitleFts5Rank_100k"},
                             {"BM_CodeTitle_100k", "BM_BareQuery_100k"},
                             {"BM_BuildIndex_Esco", "BM_ReadRows_Esco"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
