#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The console table, then each measured median as a ratio to its baseline's median of
// the same run.
//
// Figures read more: for each, the medians of the measured and of the baseline runs with
// their spread (lowest to highest), wall and CPU time, and the median and spread of the
// ratios of pairs, repetition i of the measured against repetition i of the baseline.
// Run with --benchmark_enable_random_interleaving=true, the two runs of a pair come in
// the same round, so a noisy stretch of the machine weighs on both.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    using TRatios = std::vector<std::pair<std::string, std::string>>; // measured, baseline

    // One figure: what is measured against what. A name is a benchmark's name with its
    // arguments ("BM_GridRefill/1000"); "name:counter" reads that counter instead of time.
    struct TFigure {
        std::string label;
        std::string measured;
        std::string baseline;
    };

    // A bench that runs the program in a child process reports the child's CPU
    // milliseconds in this counter; its figures read CPU time from it, not from the bench's own.
    static constexpr const char* kChildCpuCounter = "child_cpu_ms";

    explicit TRatioReporter(TRatios ratios, std::vector<TFigure> figures = {})
        : fRatios(std::move(ratios)), fFigures(std::move(figures)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                fTimes[withoutRepeats(run.run_name.str())] = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Iteration && !run.error_occurred && run.iterations > 0)
                keep(run);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [measured, baseline] : fRatios)
            if (fTimes.count(measured) && fTimes.count(baseline) && fTimes[baseline] > 0)
                std::printf("ratio %s / %s = %.2f\n", measured.c_str(), baseline.c_str(),
                            fTimes[measured] / fTimes[baseline]);
        if (!fFigures.empty())
            printFigures();
    }

private:
    // Per repetition, in repetition order: wall and CPU milliseconds per iteration, or a
    // counter's value (CPU then the same).
    struct TSeries {
        std::map<long, double> wall;
        std::map<long, double> cpu;
    };
    struct TSpread {
        double median = 0, low = 0, high = 0;
    };

    static std::string withoutRepeats(const std::string& name) {
        return name.substr(0, std::min(name.find("/min_time:"), name.find("/repeats:")));
    }
    static std::string nameOf(const Run& run) {
        const std::string& args = run.run_name.args;
        return run.run_name.function_name + (args.empty() ? "" : "/" + args);
    }

    void keep(const Run& run) {
        const std::string name = nameOf(run);
        const auto iterations = static_cast<double>(run.iterations);
        TSeries& times = fSeries[name];
        times.wall[run.repetition_index] = run.real_accumulated_time * 1e3 / iterations;
        const auto childCpu = run.counters.find(kChildCpuCounter);
        times.cpu[run.repetition_index] =
            childCpu != run.counters.end() ? childCpu->second.value : run.cpu_accumulated_time * 1e3 / iterations;
        for (const auto& [counter, value] : run.counters) {
            TSeries& series = fSeries[name + ":" + counter];
            series.wall[run.repetition_index] = value.value;
            series.cpu[run.repetition_index] = value.value;
        }
    }

    static TSpread spreadOf(std::vector<double> values) {
        if (values.empty())
            return {};
        std::sort(values.begin(), values.end());
        const size_t middle = values.size() / 2;
        const double median = values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
        return {median, values.front(), values.back()};
    }
    static void printSpread(const std::map<long, double>& wall, const std::map<long, double>& cpu) {
        const TSpread spread = spreadOf(valuesOf(wall));
        std::printf(" %9.4g (%6.4g-%6.4g) cpu %9.4g", spread.median, spread.low, spread.high,
                    spreadOf(valuesOf(cpu)).median);
    }
    static std::vector<double> valuesOf(const std::map<long, double>& series) {
        std::vector<double> values;
        for (const auto& [repetition, value] : series)
            values.push_back(value);
        return values;
    }
    static std::vector<double> pairRatios(const std::map<long, double>& measured,
                                          const std::map<long, double>& baseline) {
        std::vector<double> ratios;
        for (const auto& [repetition, value] : measured) {
            const auto paired = baseline.find(repetition);
            if (paired != baseline.end() && paired->second > 0)
                ratios.push_back(value / paired->second);
        }
        return ratios;
    }

    void printFigures() {
        std::printf("\n%-40s %39s %39s %24s %9s\n", "figure (ms, or the counter)", "measured: median (spread), CPU",
                    "baseline: median (spread), CPU", "ratio of pairs (spread)", "CPU ratio");
        for (const TFigure& figure : fFigures) {
            if (!fSeries.count(figure.measured)) {
                std::printf("%-40s not measured\n", figure.label.c_str());
                continue;
            }
            const TSeries& measured = fSeries[figure.measured];
            std::printf("%-40s", figure.label.c_str());
            printSpread(measured.wall, measured.cpu);
            if (figure.baseline.empty() || !fSeries.count(figure.baseline)) {
                std::printf("\n");
                continue;
            }
            const TSeries& baseline = fSeries[figure.baseline];
            printSpread(baseline.wall, baseline.cpu);
            const TSpread ratio = spreadOf(pairRatios(measured.wall, baseline.wall));
            const TSpread cpuRatio = spreadOf(pairRatios(measured.cpu, baseline.cpu));
            std::printf(" %9.3g (%5.3g-%5.3g) %9.3g\n", ratio.median, ratio.low, ratio.high, cpuRatio.median);
        }
    }

    TRatios fRatios;
    std::vector<TFigure> fFigures;
    std::map<std::string, double> fTimes;
    std::map<std::string, TSeries> fSeries;
};
