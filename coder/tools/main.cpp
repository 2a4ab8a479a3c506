// velmora-coder-features: for each job title read from standard input, the unit groups the
// ranking gives it, with the evidence the coder's score weighs, as CSV. It is what
// scripts/fit-coder-score fits the score's weights on.

#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"
#include "coder/UTitleRanking.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

const char* const kUsage = "usage: velmora-coder-features --database FILE [--top N] [--typing] < TITLES\n";

struct TOptions {
    QString database;
    int top = 5;
    TTitleInput input = TTitleInput::Whole;
};

// The options, or false after a message.
bool parseArguments(int argc, char* argv[], TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--database" && hasValue) {
            options.database = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--top" && hasValue) {
            bool ok = false;
            options.top = QString::fromLocal8Bit(argv[++i]).toInt(&ok);
            if (!ok || options.top < 1)
                return false;
        } else if (arg == "--typing") {
            options.input = TTitleInput::Typing;
        } else {
            return false;
        }
    }
    return !options.database.isEmpty();
}

void writeHeader() {
    std::string header = "line,rank,unit_group,occupation";
    for (size_t i = 0; i + 1 < TScoreEvidence::kNames.size(); ++i) // the bias is no evidence
        header += ',' + std::string(TScoreEvidence::kNames[i]);
    std::cout << header << '\n';
}

void writeGroups(long line, const TTitleRanking::TRanked& ranked, const TTitleIndex& index) {
    for (size_t rank = 0; rank < ranked.groups.size(); ++rank) {
        const TTitleRanking::TRankedGroup& group = ranked.groups[rank];
        std::string row = std::to_string(line) + ',' + std::to_string(rank + 1) + ',' + group.unitGroup.toStdString() +
                          ',' + (group.occupation >= 0 ? index.entry(group.occupation).code.toStdString() : "");
        const auto values = group.evidence.values();
        for (size_t i = 0; i + 1 < values.size(); ++i)
            row += ',' + QString::number(values[i], 'g', 10).toStdString();
        std::cout << row << '\n';
    }
}

} // namespace

int main(int argc, char* argv[]) {
    TOptions options;
    if (!parseArguments(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::unique_ptr<TTitleRanking> ranking;
    try {
        TSQLiteDatabase database(options.database);
        ranking = TTitleRanking::build(database);
    } catch (const Exception& e) {
        std::fprintf(stderr, "velmora-coder-features: %s\n", e.Message().toUtf8().constData());
        return 1;
    }
    writeHeader();
    std::string text;
    for (long line = 1; std::getline(std::cin, text); ++line) {
        // Coded as velmora-code codes it; a title it would refuse gives no rows.
        const QString title = QString::fromUtf8(text).simplified();
        if (TTitleCoder::refusal(title).isEmpty())
            writeGroups(line, ranking->rankGroups(title, options.top, options.input), ranking->index());
    }
    std::cout.flush();
    return std::cout ? 0 : 1;
}
