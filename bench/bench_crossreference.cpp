// The cross-reference pages: one keystroke (query and grid refill) on a crosswalk of
// 10,000 rows, against the query alone; and the grid refill of 100,000 rows, the rows
// shown before freed with it, against that of 1,000.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/velmora_bench

#include "bench/RatioReporter.h"
#include "classification/UCrossRefController.h"
#include "classification/USQLiteDatabase.h"
#include "core/USettings.h"
#include "tests/support/FixtureDatabase.h"
#include "tests/support/ServeUntil.h"
#include "widgets/UApplication.h"
#include "widgets/UStringGrid.h"
#include "workspaces/UEnglishInterface.h"

#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int kCrosswalkRows = 10000;

QString crosswalkRows(int count) {
    QString sql;
    for (int id = 1; id <= count; ++id) {
        const QString group = QString::number(1000 + id % 9000);
        sql += QStringLiteral("insert into A2I values (%1, '%2', '%2%3', 'International title %1', 'مهنة رقم %1');")
                   .arg(id)
                   .arg(group)
                   .arg(id % 100, 3, 10, QChar(u'0'));
    }
    return sql;
}

// A crosswalk database, and the English frame on its own, without the program's windows,
// prepared over it and on screen (offscreen, at its size in the main window) once the tree
// has loaded.
struct TCrossReferencePage {
    TCrossReferencePage() : fixture(kClassificationSchema + occupationRow(1, "1") + crosswalkRows(kCrosswalkRows)) {
        settings.setDatabaseFile(fixture.path());
        settings.setLanguage(LangEnglish);
        QObject::connect(&frame, &TWorkspaceFrame::loadSucceeded, &frame, [this] { loaded = true; });
        frame.initilaize();
        frame.prepare();
        serveUntil([this] { return loaded; });
        frame.resize(899, 671);
        frame.show();
        edit = frame.findChild<QLineEdit*>(QStringLiteral("edtA2I"));
        frame.findChild<QPushButton*>(QStringLiteral("Button5"))->click(); // the ASCO to ISCO page
    }

    FixtureDatabase fixture;
    TframeEnglish frame;
    bool loaded = false;
    QLineEdit* edit = nullptr;
};

// Made in main, after the application object and gone before it.
TCrossReferencePage* gPage = nullptr;

TCrossReferencePage& page() { return *gPage; }

// A keystroke that narrows the table to a tenth of it, and the one that empties the
// keyword again and brings the whole table back.
const QString kNarrowing = QStringLiteral("title 1");

void BM_QueryOnly(benchmark::State& state) {
    TSQLiteDatabase database(page().fixture.path());
    TCrossRefController controller;
    controller.setDatabase(&database);
    for (auto _ : state)
        benchmark::DoNotOptimize(controller.searchA2I(kNarrowing));
}
BENCHMARK(BM_QueryOnly)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_KeystrokeNarrowing(benchmark::State& state) {
    QLineEdit* edit = page().edit;
    for (auto _ : state) {
        edit->setText(kNarrowing);
        QCoreApplication::processEvents(); // the repaint is part of the keystroke
        state.PauseTiming();
        edit->setText(kNarrowing.left(kNarrowing.size() - 1));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KeystrokeNarrowing)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_KeystrokeWholeTable(benchmark::State& state) {
    QLineEdit* edit = page().edit;
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(QStringLiteral("x"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
        edit->setText(QString());
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_KeystrokeWholeTable)->Unit(benchmark::kMillisecond)->Repetitions(5);

std::unique_ptr<TGridRows> rowsOf(int count) {
    TCrossReferenceList list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto row = std::make_unique<TCrossReference>();
        row->setId(i);
        row->setInternationalTitle(QStringLiteral("International title %1").arg(i));
        row->setArabicTitle(QStringLiteral("مهنة رقم %1").arg(i));
        list.push_back(std::move(row));
    }
    return std::make_unique<TRecordRows<TCrossReference>>(
        std::move(list), TRecordRows<TCrossReference>::TColumns{
                             &TCrossReference::InternationalTitle, &TCrossReference::InternationalCode,
                             &TCrossReference::ArabicCode, &TCrossReference::ArabicTitle});
}

void BM_GridRefill(benchmark::State& state) {
    TStringGrid grid;
    grid.resize(703, 475);
    grid.show();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TGridRows> rows = rowsOf(count);
        state.ResumeTiming();
        grid.assignRows(std::move(rows)); // the rows shown before freed at once, as the pages free them
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_GridRefill)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    TCrossReferencePage crossReferencePage;
    gPage = &crossReferencePage;
    TRatioReporter reporter({}, {
                                    {"crosswalk keystroke, narrowing", "BM_KeystrokeNarrowing", "BM_QueryOnly"},
                                    {"crosswalk keystroke, whole table", "BM_KeystrokeWholeTable", "BM_QueryOnly"},
                                    {"grid refill, 100,000 rows", "BM_GridRefill/100000", "BM_GridRefill/1000"},
                                });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
