#include "coder/tasks/UCoderWorkers.h"

#include "classification/UFailureReason.h"
#include "coder/tasks/UTitleReader.h"

TCoderIndexBuild::TCoderIndexBuild(TSQLiteDatabase& database, TOnBuilt onBuilt)
    : fDatabase(database), fOnBuilt(std::move(onBuilt)) {}

TCoderIndexBuild::~TCoderIndexBuild() { abandon(); }

void TCoderIndexBuild::Execute() {
    std::unique_ptr<TTitleCoder> coder;
    QString failure;
    try {
        coder = std::make_unique<TTitleCoder>(fDatabase);
    } catch (const std::exception& error) {
        failure = failureReason(error);
    }
    Synchronize([&] { fOnBuilt(std::move(coder), failure); });
}

TTitleQuery::TTitleQuery(TTitleCoder& coder, QString title, int top, TOnResult onResult)
    : fCoder(coder), fTitle(std::move(title)), fTop(top), fOnResult(std::move(onResult)) {}

TTitleQuery::~TTitleQuery() { abandon(); }

void TTitleQuery::Execute() {
    const TCodingResult result = fCoder.code(fTitle, fTop);
    Synchronize([&] { fOnResult(fTitle, result); });
}

TFileCoder::TFileCoder(TTitleCoder& coder, QString path, int column, THandlers handlers)
    : fCoder(coder), fPath(std::move(path)), fColumn(column), fHandlers(std::move(handlers)) {}

TFileCoder::~TFileCoder() {
    cancel();
    abandon();
}

QString TFileCoder::readRows(std::vector<TCodedRow>& rows, QStringList& header) {
    TTitleReader reader(fPath, QString());
    if (fColumn >= 0)
        reader.setColumnIndex(fColumn);
    reader.setLegacyWithoutMark(true);
    reader.setStrict(true);
    const bool complete =
        reader.read([&](qint64 line, const QString& title, const QString& problem, const QStringList& fields) {
            TCodedRow& row = rows.emplace_back();
            row.line = line;
            row.fields = fields;
            row.input = title;
            row.problem = problem;
            if (fCancelled)
                reader.stop();
        });
    header = reader.header();
    return complete ? QString() : reader.error();
}

void TFileCoder::codeRow(TCodedRow& row) {
    if (!row.problem.isEmpty())
        return;
    // A line break inside a quoted field separates words like a space.
    TCodingResult result = fCoder.code(row.input.simplified(), kSuggestions);
    if (result.status == TCodingResult::TStatus::Refused) {
        row.problem = result.reason;
        return;
    }
    // Only what the rows show is kept: 100,000 rows stay small.
    for (const TCodeSuggestion& suggestion : result.suggestions)
        row.suggestions.push_back({suggestion.code, suggestion.score});
    if (!row.suggestions.empty()) {
        row.code = row.suggestions.front().code;
        row.score = row.suggestions.front().score;
    }
}

void TFileCoder::Execute() {
    std::vector<TCodedRow> rows;
    QStringList header;
    QString error;
    try {
        error = readRows(rows, header);
    } catch (const std::exception& failure) {
        error = failureReason(failure);
    }
    if (!error.isEmpty() || fCancelled) {
        Synchronize([&] { fHandlers.onEnd(error); });
        return;
    }
    Synchronize([&] { fHandlers.onBegin(header, static_cast<qint64>(rows.size())); });
    std::vector<TCodedRow> batch;
    try {
        for (auto row = rows.begin(); row != rows.end() && !fCancelled; ++row) {
            codeRow(*row);
            batch.push_back(std::move(*row));
            if (batch.size() == kBatchRows || row + 1 == rows.end())
                Synchronize([&] { fHandlers.onRows(std::exchange(batch, {})); });
        }
    } catch (const std::exception& failure) {
        error = failureReason(failure);
    }
    Synchronize([&] { fHandlers.onEnd(error); });
}
