// The program's speed on one database, each figure beside a baseline of the same run:
// the tree load against the same nodes put into a QStandardItemModel in one go, the
// searches and the crosswalk keystrokes against a bare prepare/step loop over the same
// statement, the skill-level order against the code order and its packed keys against
// the keys as strings, the text block that holds a result's texts against a QByteArray.
//
// Run: VELMORA_BENCH_DB=FILE QT_QPA_PLATFORM=offscreen build/bench/velmora_bench_perf
//      --benchmark_enable_random_interleaving=true
// With --memory instead, it starts the English frame on the database and prints the peak
// memory after start-up, when the tree had loaded and the coder's index was built, what
// the coder's index keeps against an FTS5 table of the same texts, and what a search of
// every occupation adds, then ends.

#include "bench/RatioReporter.h"
#include "classification/UCrossRefController.h"
#include "classification/UOccupationTree.h"
#include "classification/USQLiteDatabase.h"
#include "classification/USkillLevelOrder.h"
#include "core/USettings.h"
#include "platform/UThread.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UApplication.h"
#include "widgets/UStringGrid.h"
#include "workers/UTreeController.h"
#include "workers/UTreeNodes.h"
#include "workspaces/UCodeTitlesPage.h"
#include "workspaces/UEnglishInterface.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using TClock = std::chrono::steady_clock;

QString databaseFile() { return QString::fromLocal8Bit(qgetenv("VELMORA_BENCH_DB")); }

double secondsSince(TClock::time_point start) { return std::chrono::duration<double>(TClock::now() - start).count(); }

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long contextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// A kibibyte figure of /proc/self/status ("VmHWM", "VmRSS").
double statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(static_cast<int>(qstrlen(field)) + 1).trimmed().split(' ').first().toDouble();
    return -1;
}

// The bytes this process has written to files on disk so far, deleted ones included
// ("write_bytes" of /proc/self/io): a start that spills a sort to temporary files shows
// here, the wake-ups of the event loop, which write too, do not.
double writtenBytes() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("write_bytes:"))
            return line.mid(12).trimmed().toDouble();
    return -1;
}

// Two busy processes at this process's priority, one for each core, while it lives: the
// machine a user starts the program on is seldom idle.
class TCompetingLoad {
public:
    TCompetingLoad() {
        for (pid_t& child : fChildren) {
            child = fork();
            if (child == 0) {
                volatile unsigned spin = 0;
                for (;;)
                    spin = spin + 1;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // both are running
    }
    ~TCompetingLoad() {
        for (const pid_t child : fChildren)
            if (child > 0) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
    }
    TCompetingLoad(const TCompetingLoad&) = delete;
    TCompetingLoad& operator=(const TCompetingLoad&) = delete;

private:
    std::array<pid_t, 2> fChildren{};
};

// Runs measure under the two-loop load when the benchmark's argument is 1, idle when 0.
template <class Measure> auto underLoadOf(const benchmark::State& state, const Measure& measure) {
    const std::unique_ptr<TCompetingLoad> load = state.range(0) ? std::make_unique<TCompetingLoad>() : nullptr;
    return measure();
}

// Restarts the peak resident size from the current one.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The baseline of every query: the statement prepared, bound, stepped to its end and each
// text value read, with nothing built from it.
// The connection stays open, as the program's does.
sqlite3* benchDatabase() {
    static sqlite3* const db = [] {
        sqlite3* opened = nullptr;
        sqlite3_open_v2(QFile::encodeName(databaseFile()).constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
        return opened;
    }();
    return db;
}

size_t bareQuery(const QString& sql, const QStringList& values = {}) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(benchDatabase(), text.constData(), static_cast<int>(text.size()), &statement, nullptr);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QByteArray value = values.at(i).toUtf8();
        sqlite3_bind_text(statement, static_cast<int>(i + 1), value.constData(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
    }
    size_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        for (int column = 0, count = sqlite3_column_count(statement); column < count; ++column) {
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            bytes += static_cast<size_t>(sqlite3_column_bytes(statement, column));
        }
    sqlite3_finalize(statement);
    return bytes;
}

// ---- The tree load ----

struct TLoadFigures {
    double perItemSeconds = 0;
    double beyondPauseSeconds = 0;
    double switchesPerItem = 0;
    double cpuPerItemSeconds = 0;
    double writtenBytes = 0;
    int items = 0;
};

// The start-up's load: the controller's loader fills the nodes while this thread serves
// its hand-offs as the start-up does, waiting for events, and the progress handler
// lets pending events through as the frame's does. Per item: from progress 30 to progress 100.
TLoadFigures loadTree() {
    TTreeNodes nodes;
    TTreeControler controller(&nodes);
    controller.initializeDatabase(databaseFile());
    bool done = false;
    TClock::time_point at30;
    TClock::time_point at100;
    long switchesAt30 = 0;
    long switchesAt100 = 0;
    double cpuAt30 = 0;
    double cpuAt100 = 0;
    controller.setOnProgress({&controller, [&](QObject*, int percent, const QString&) {
                                  if (percent == 30 && switchesAt30 == 0) {
                                      at30 = TClock::now();
                                      switchesAt30 = contextSwitches();
                                      cpuAt30 = cpuSeconds();
                                  } else if (percent == 100) {
                                      at100 = TClock::now();
                                      switchesAt100 = contextSwitches();
                                      cpuAt100 = cpuSeconds();
                                  }
                                  processPendingEvents(); // as the frame's progress handler does
                              }});
    controller.setOnExit({&controller, [&](QObject*, TLoadStatus) { done = true; }});
    const double writtenAtStart = writtenBytes();
    const TClock::time_point start = TClock::now();
    controller.buildTree();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    TLoadFigures figures;
    figures.items = nodes.Count();
    figures.perItemSeconds = std::chrono::duration<double>(at100 - at30).count() / figures.items;
    figures.beyondPauseSeconds = secondsSince(start) - 0.6;
    figures.switchesPerItem = static_cast<double>(switchesAt100 - switchesAt30) / figures.items;
    figures.cpuPerItemSeconds = (cpuAt100 - cpuAt30) / figures.items;
    figures.writtenBytes = writtenBytes() - writtenAtStart;
    return figures;
}

void BM_TreeLoad(benchmark::State& state) {
    for (auto _ : state) {
        const TLoadFigures figures = underLoadOf(state, loadTree);
        state.SetIterationTime(figures.perItemSeconds);
        state.counters["startup_ms"] = figures.beyondPauseSeconds * 1e3;
        state.counters["switches_per_item"] = figures.switchesPerItem;
        state.counters["cpu_us_per_item"] = figures.cpuPerItemSeconds * 1e6;
        state.counters["written_bytes"] = figures.writtenBytes;
        state.counters["items"] = figures.items;
    }
}

// The same nodes, read by the same query, put into a QStandardItemModel in one go: every
// item made first, each hung under its parent by the same code prefixes, then the roots
// handed to the model in one call. Per item: the building alone.
struct TOneGoFigures {
    double perItemSeconds = 0;
    double startupSeconds = 0;
};

TOneGoFigures fillModelInOneGo() {
    const TClock::time_point start = TClock::now();
    TSQLiteDatabase database(databaseFile());
    TOccupationTree tree(&database);
    TOccupationList list = tree.load();
    const TClock::time_point built = TClock::now();
    QStandardItemModel model;
    QList<QStandardItem*> roots;
    std::vector<std::pair<QString, QStandardItem*>> path; // the open ancestors
    for (const auto& occupation : list) {
        auto* item = new QStandardItem(occupation->EnglishTitle());
        item->setData(QVariant::fromValue(static_cast<void*>(occupation.get())));
        const QString code = occupation->Code();
        while (!path.empty() && !code.startsWith(path.back().first))
            path.pop_back();
        if (path.empty())
            roots.append(item);
        else
            path.back().second->appendRow(item);
        path.emplace_back(code, item);
    }
    model.invisibleRootItem()->appendRows(roots);
    return {secondsSince(built) / static_cast<double>(list.size()), secondsSince(start)};
}

void BM_TreeOneGo(benchmark::State& state) {
    for (auto _ : state) {
        const TOneGoFigures figures = underLoadOf(state, fillModelInOneGo);
        state.counters["startup_ms"] = figures.startupSeconds * 1e3;
        state.SetIterationTime(figures.perItemSeconds);
    }
}

// ---- Queries ----

const QString kCodeSearch = QStringLiteral("select * from occupation where (code like ?) order by code ASC");

// Codes that select every occupation, about a tenth and about a hundredth of them.
const std::array<QString, 3> kCodePrefixes{QString(), QStringLiteral("1"), QStringLiteral("11")};

void BM_SearchQuery(benchmark::State& state) {
    TSQLiteDatabase database(databaseFile());
    TOccupationTree tree(&database);
    const QString& prefix = kCodePrefixes[static_cast<size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(tree.searchByCode(prefix, ofCode, otAscending));
}

void BM_SearchBare(benchmark::State& state) {
    const QString& prefix = kCodePrefixes[static_cast<size_t>(state.range(0))];
    for (auto _ : state)
        benchmark::DoNotOptimize(bareQuery(kCodeSearch, {prefix + u'%'}));
}

// ---- The text blocks ----

// Every text of the occupation table, as a search of every occupation reads them.
const std::vector<QByteArray>& everyText() {
    static const std::vector<QByteArray> texts = [] {
        std::vector<QByteArray> read;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(benchDatabase(), "select * from occupation order by code", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            for (int column = 0, count = sqlite3_column_count(statement); column < count; ++column)
                read.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                  sqlite3_column_bytes(statement, column));
        sqlite3_finalize(statement);
        return read;
    }();
    return texts;
}

// Every text put into one block and the block let go, as a search's records are read and
// a refill frees them: the block of mapped huge pages against a QByteArray grown by
// realloc, its simpler form.
void BM_TextBlockFill(benchmark::State& state) {
    const std::vector<QByteArray>& texts = everyText();
    for (auto _ : state) {
        TTextBlock block;
        for (const QByteArray& text : texts)
            block.append(text.constData(), static_cast<size_t>(text.size()));
        block.fit();
        benchmark::DoNotOptimize(block.data());
    }
}

void BM_ByteArrayFill(benchmark::State& state) {
    const std::vector<QByteArray>& texts = everyText();
    for (auto _ : state) {
        QByteArray block;
        for (const QByteArray& text : texts)
            block.append(text);
        block.squeeze();
        benchmark::DoNotOptimize(block.constData());
    }
}

// ---- The frame: the search page and the crosswalk pages ----

// The English frame on its own over the database, prepared and on screen (offscreen, at
// its size in the main window) once the tree has loaded and the coder's index, which is
// built on a worker after the load, is ready: a figure of the frame then measures its own
// page and not that build running beside it.
struct TFramePage {
    TFramePage() {
        settings.setDatabaseFile(databaseFile());
        settings.setLanguage(LangEnglish);
        QObject::connect(&frame, &TWorkspaceFrame::loadSucceeded, &frame, [this] {
            loaded = true;
            loadedPeakMiB = statusKiB("VmHWM:") / 1024.0; // the coder's index is only beginning
            loadedMiB = statusKiB("VmRSS:") / 1024.0;
            loadedAt = {secondsSince(start), cpuSeconds() - cpuAtStart};
        });
        QObject::connect(frame.findChild<TCodeTitlesPage*>(), &TCodeTitlesPage::indexBuilt, &frame, [this] {
            indexed = true;
            indexedMiB = statusKiB("VmRSS:") / 1024.0;
            indexedPeakMiB = statusKiB("VmHWM:") / 1024.0;
            indexedAt = {secondsSince(start), cpuSeconds() - cpuAtStart};
            writtenInStart = writtenBytes() - writtenAtStart;
        });
        frame.initilaize();
        frame.prepare();
        serveUntil([this] { return loaded && indexed; }, 600000);
        frame.resize(899, 671);
        frame.show();
    }
    template <class Widget> Widget* child(const char* name) {
        return frame.findChild<Widget*>(QString::fromLatin1(name));
    }

    // Wall and CPU seconds since the frame was begun.
    struct TMoment {
        double wall = 0;
        double cpu = 0;
    };

    const TClock::time_point start = TClock::now();
    const double cpuAtStart = cpuSeconds();
    const double writtenAtStart = writtenBytes();
    TframeEnglish frame;
    bool loaded = false;
    bool indexed = false;
    double loadedPeakMiB = 0;
    double writtenInStart = 0;
    double loadedMiB = 0;
    double indexedMiB = 0;
    double indexedPeakMiB = 0;
    TMoment loadedAt;
    TMoment indexedAt;
};

// Made on first use, gone before the application object.
std::unique_ptr<TFramePage> gPage;

TFramePage& page() {
    if (!gPage)
        gPage = std::make_unique<TFramePage>();
    return *gPage;
}

// Every occupation, by code, from the click on the Search page to the painted grid.
void searchEveryOccupation() {
    page().child<QPushButton>("Button3")->click(); // the Search page
    page().child<QLineEdit>("edtSrchCode")->clear();
    auto* grid = page().child<TStringGrid>("gridSrchResult");
    bool filled = false;
    const QMetaObject::Connection filling =
        QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&filled] { filled = true; });
    page().child<QPushButton>("btnSearch")->click();
    // Waiting as the program's event loop waits, asleep until the worker hands its hits
    // over, so the figure's CPU time is the search's and not a loop polling beside it.
    while (!filled)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(filling);
    QCoreApplication::processEvents(); // the repaint
}

void BM_SearchClickToPaint(benchmark::State& state) {
    page(); // made before the first measured click
    for (auto _ : state)
        searchEveryOccupation();
}

void BM_SearchAllBare(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(bareQuery(kCodeSearch, {QStringLiteral("%")}));
}

const QString kShorterKeyword = QStringLiteral("e");
const QString kKeyword = QStringLiteral("et");
const QString kA2ISearch =
    QStringLiteral("select * from A2I where int_title like ? or ar_code like ? or ar_title like ?");

QLineEdit* crosswalkEdit() {
    page().child<QPushButton>("Button5")->click(); // the ASCO to ISCO page
    return page().child<QLineEdit>("edtA2I");
}

// One keystroke from the shorter keyword to text: the query, the refill, the release of
// the rows shown before and the repaint.
void measureKeystroke(benchmark::State& state, const QString& text) {
    QLineEdit* edit = crosswalkEdit();
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(kShorterKeyword);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        edit->setText(text);
        QCoreApplication::processEvents();
    }
}

// Typing the second letter of the keyword.
void BM_KeystrokeNarrowing(benchmark::State& state) { measureKeystroke(state, kKeyword); }

void BM_KeystrokeNarrowingBare(benchmark::State& state) {
    const QString pattern = u'%' + kKeyword + u'%';
    for (auto _ : state)
        benchmark::DoNotOptimize(bareQuery(kA2ISearch, {pattern, pattern, pattern}));
}

// Deleting the last letter: the whole table comes back.
void BM_KeystrokeWholeTable(benchmark::State& state) { measureKeystroke(state, QString()); }

void BM_KeystrokeWholeTableBare(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(bareQuery(QStringLiteral("select * from A2I")));
}

// The repaint of the crosswalk grid alone, rows unchanged: the part of every keystroke
// that the refill cannot skip, since each refill shows its rows.
void BM_KeystrokeRepaintOnly(benchmark::State& state) {
    QLineEdit* edit = crosswalkEdit();
    edit->setText(kKeyword);
    QCoreApplication::processEvents();
    QWidget* viewport = page().child<TStringGrid>("gridA2I")->viewport();
    for (auto _ : state)
        viewport->repaint();
}

// ---- The skill-level order ----

TOccupationList& everyOccupation() {
    static TOccupationList list = [] {
        TSQLiteDatabase database(databaseFile());
        return TOccupationTree(&database).searchByCode(QString(), ofCode, otAscending);
    }();
    return list;
}

// The order of the query's code sort: UTF-8 bytes, compared as the engine compares them.
void sortByCode(TOccupationList& list) {
    const auto bytes = [](const TOccupation& item) {
        const QUtf8StringView code = item.CodeUtf8();
        return std::string_view(code.data(), static_cast<size_t>(code.size()));
    };
    std::sort(list.begin(), list.end(),
              [&bytes](const auto& item1, const auto& item2) { return bytes(*item1) < bytes(*item2); });
}

// Each from the code order, as the search returns the hits.
void measureSort(benchmark::State& state, void (*sort)(TOccupationList&, bool)) {
    TOccupationList& list = everyOccupation();
    for (auto _ : state) {
        sort(list, true);
        state.PauseTiming();
        std::reverse(list.begin(), list.end());
        sortByCode(list);
        state.ResumeTiming();
    }
}

void BM_SortSkillLevel(benchmark::State& state) { measureSort(state, sortBySkillLevel); }

// The same by the keys as strings alone: the baseline of the packed keys.
void BM_SortSkillLevelStrings(benchmark::State& state) { measureSort(state, sortBySkillLevelStrings); }

void BM_SortCode(benchmark::State& state) {
    TOccupationList& list = everyOccupation();
    for (auto _ : state) {
        state.PauseTiming();
        sortBySkillLevel(list, true);
        state.ResumeTiming();
        sortByCode(list);
    }
}

void registerBenchmarks(int repetitions) {
    const auto repeated = [repetitions](benchmark::internal::Benchmark* benchmark) {
        benchmark->Repetitions(repetitions)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
    };
    // Each idle (0) and under the two-loop load (1).
    repeated(benchmark::RegisterBenchmark("BM_TreeLoad", BM_TreeLoad)->UseManualTime()->Iterations(1)->Arg(0)->Arg(1));
    repeated(
        benchmark::RegisterBenchmark("BM_TreeOneGo", BM_TreeOneGo)->UseManualTime()->Iterations(1)->Arg(0)->Arg(1));
    repeated(benchmark::RegisterBenchmark("BM_SearchQuery", BM_SearchQuery)->DenseRange(0, 2));
    repeated(benchmark::RegisterBenchmark("BM_SearchBare", BM_SearchBare)->DenseRange(0, 2));
    repeated(benchmark::RegisterBenchmark("BM_TextBlockFill", BM_TextBlockFill));
    repeated(benchmark::RegisterBenchmark("BM_ByteArrayFill", BM_ByteArrayFill));
    repeated(benchmark::RegisterBenchmark("BM_SearchClickToPaint", BM_SearchClickToPaint)->Iterations(2));
    repeated(benchmark::RegisterBenchmark("BM_SearchAllBare", BM_SearchAllBare));
    repeated(benchmark::RegisterBenchmark("BM_KeystrokeNarrowing", BM_KeystrokeNarrowing));
    repeated(benchmark::RegisterBenchmark("BM_KeystrokeNarrowingBare", BM_KeystrokeNarrowingBare));
    repeated(benchmark::RegisterBenchmark("BM_KeystrokeWholeTable", BM_KeystrokeWholeTable));
    repeated(benchmark::RegisterBenchmark("BM_KeystrokeWholeTableBare", BM_KeystrokeWholeTableBare));
    repeated(benchmark::RegisterBenchmark("BM_KeystrokeRepaintOnly", BM_KeystrokeRepaintOnly));
    repeated(benchmark::RegisterBenchmark("BM_SortSkillLevel", BM_SortSkillLevel));
    repeated(benchmark::RegisterBenchmark("BM_SortSkillLevelStrings", BM_SortSkillLevelStrings));
    repeated(benchmark::RegisterBenchmark("BM_SortCode", BM_SortCode));
}

std::vector<TRatioReporter::TFigure> figures() {
    return {
        {"tree load, per item (ms)", "BM_TreeLoad/0", "BM_TreeOneGo/0"},
        {"start-up beyond the pause (ms)", "BM_TreeLoad/0:startup_ms", "BM_TreeOneGo/0:startup_ms"},
        {"context switches per tree item", "BM_TreeLoad/0:switches_per_item", ""},
        {"tree load, CPU per item (us, both threads)", "BM_TreeLoad/0:cpu_us_per_item", ""},
        {"tree load, bytes written to disk", "BM_TreeLoad/0:written_bytes", ""},
        {"loaded: tree load, per item (ms)", "BM_TreeLoad/1", "BM_TreeOneGo/1"},
        {"loaded: start-up beyond the pause (ms)", "BM_TreeLoad/1:startup_ms", "BM_TreeOneGo/1:startup_ms"},
        {"loaded: context switches per tree item", "BM_TreeLoad/1:switches_per_item", ""},
        {"loaded: tree load, CPU per item (us)", "BM_TreeLoad/1:cpu_us_per_item", ""},
        {"search with records, every row", "BM_SearchQuery/0", "BM_SearchBare/0"},
        {"search with records, a tenth", "BM_SearchQuery/1", "BM_SearchBare/1"},
        {"search with records, a hundredth", "BM_SearchQuery/2", "BM_SearchBare/2"},
        {"text block of every row, fill and free", "BM_TextBlockFill", "BM_ByteArrayFill"},
        {"search of every row, click to paint", "BM_SearchClickToPaint", "BM_SearchAllBare"},
        {"crosswalk keystroke, narrowing", "BM_KeystrokeNarrowing", "BM_KeystrokeNarrowingBare"},
        {"crosswalk keystroke, whole table", "BM_KeystrokeWholeTable", "BM_KeystrokeWholeTableBare"},
        {"crosswalk grid repaint alone", "BM_KeystrokeRepaintOnly", "BM_KeystrokeNarrowingBare"},
        {"skill-level sort of every row", "BM_SortSkillLevel", "BM_SortCode"},
        {"skill-level sort, packed keys", "BM_SortSkillLevel", "BM_SortSkillLevelStrings"},
    };
}

// What an in-memory FTS5 table (the default tokenizer, contentless as the coder's own) of
// the texts the coder reads costs: the titles and descriptions of every entry, and the
// alternative titles where the file has them. The baseline of the coder's index.
double fullTextOfSameTextsMiB() {
    sqlite3* memory = nullptr;
    sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    const auto run = [memory](const char* sql) { sqlite3_exec(memory, sql, nullptr, nullptr, nullptr); };
    run(QStringLiteral("attach database 'file:%1?mode=ro' as source").arg(databaseFile()).toUtf8().constData());
    const double beforeMiB = statusKiB("VmRSS:") / 1024.0;
    run("create virtual table texts using fts5(title, alternative, description, content='')");
    run("insert into texts select ar_title || ' ' || en_title || ' ' || fr_title, '', ar_description || ' ' || "
        "en_description || ' ' || fr_description from source.occupation");
    run("insert into texts select '', label, '' from source.occupation_label"); // none without the table
    run("detach database source");
    const double afterMiB = statusKiB("VmRSS:") / 1024.0;
    sqlite3_close(memory);
    return afterMiB - beforeMiB;
}

// Peak memory after start-up against the database file, when the tree has loaded and
// once the coder's index is built too; then what a search of every occupation adds at its
// peak, against the UTF-8 size of the texts it returns.
void measureMemory() {
    const double loadedPeakMiB = page().loadedPeakMiB;
    QCoreApplication::processEvents();
    const double fileMiB = static_cast<double>(QFileInfo(databaseFile()).size()) / (1 << 20);
    const double startPeakMiB = statusKiB("VmHWM:") / 1024.0;
    std::printf("peak memory after start-up: %.1f MiB, %.1f MiB of it when the tree had loaded (before the coder's "
                "index); database file %.1f MiB; difference %+.1f MiB, %+.1f MiB before the index\n",
                startPeakMiB, loadedPeakMiB, fileMiB, startPeakMiB - fileMiB, loadedPeakMiB - fileMiB);
    const TFramePage::TMoment loaded = page().loadedAt;
    const TFramePage::TMoment indexed = page().indexedAt;
    std::printf("start-up: tree loaded after %.0f ms (CPU %.0f ms); the coder's index built %.0f ms (CPU %.0f ms) "
                "later; %.0f bytes written to disk meanwhile\n",
                loaded.wall * 1e3, loaded.cpu * 1e3, (indexed.wall - loaded.wall) * 1e3,
                (indexed.cpu - loaded.cpu) * 1e3, page().writtenInStart);
    const double coderMiB = page().indexedMiB - page().loadedMiB;
    const double fullTextMiB = fullTextOfSameTextsMiB();
    std::printf("the coder's index: kept %+.1f MiB, peak %+.1f MiB after the tree had loaded; an FTS5 table of the "
                "same texts %.1f MiB; kept ratio %.2f\n",
                coderMiB, page().indexedPeakMiB - page().loadedMiB, fullTextMiB, coderMiB / fullTextMiB);
    const size_t textBytes = bareQuery(kCodeSearch, {QStringLiteral("%")});
    resetPeak();
    const double beforeMiB = statusKiB("VmRSS:") / 1024.0;
    searchEveryOccupation();
    searchEveryOccupation(); // the second replaces the first's rows
    const double peakMiB = statusKiB("VmHWM:") / 1024.0;
    const double afterMiB = statusKiB("VmRSS:") / 1024.0;
    std::printf("search of every row: peak %+.1f MiB, kept %+.1f MiB; its texts %.1f MiB; peak ratio %.2f\n",
                peakMiB - beforeMiB, afterMiB - beforeMiB, static_cast<double>(textBytes) / (1 << 20),
                (peakMiB - beforeMiB) / (static_cast<double>(textBytes) / (1 << 20)));
}

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    if (databaseFile().isEmpty() || !QFileInfo::exists(databaseFile())) {
        std::fprintf(stderr, "velmora_bench_perf: set VELMORA_BENCH_DB to a database file\n");
        return 2;
    }
    if (argc > 1 && qstrcmp(argv[1], "--memory") == 0) {
        measureMemory();
        gPage.reset();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    const char* repetitions = std::getenv("VELMORA_BENCH_REPEATS");
    registerBenchmarks(repetitions ? std::max(1, std::atoi(repetitions)) : 5);
    TRatioReporter reporter({}, figures());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    gPage.reset();
    return 0;
}
