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
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    using TRatios = std::vector<std::pair<std::string, std::string>>; // measured, baseline

    explicit TRatioReporter(TRatios ratios) : fRatios(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                fTimes[withoutRepeats(run.run_name.str())] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [measured, baseline] : fRatios)
            if (fTimes.count(measured) && fTimes.count(baseline) && fTimes[baseline] > 0)
                std::printf("ratio %s / %s = %.2f\n", measured.c_str(), baseline.c_str(),
                            fTimes[measured] / fTimes[baseline]);
    }

private:
    static std::string withoutRepeats(const std::string& name) {
        return name.substr(0, std::min(name.find("/min_time:"), name.find("/repeats:")));
    }

    TRatios fRatios;
    std::map<std::string, double> fTimes;
};
