#include "coder/tasks/UCoderWorkers.h"

#include "classification/UFailureReason.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCodingMemory.h"

#include <QHash>
#include <algorithm>

#include <mutex>
#include <optional>

TCoderIndexBuild::TCoderIndexBuild(TSQLiteDatabase& database, TKeptTexts kept, TOnBuilt onBuilt)
    : TThread("coder-index"), fDatabase(database), fKept(std::move(kept)), fOnBuilt(std::move(onBuilt)) {}

TCoderIndexBuild::~TCoderIndexBuild() { abandon(); }

void TCoderIndexBuild::Execute() {
    std::unique_ptr<TTitleCoder> coder;
    QString failure;
    try {
        coder = std::make_unique<TTitleCoder>(fDatabase, std::move(fKept));
    } catch (const std::exception& error) {
        failure = failureReason(error);
    }
    Synchronize([&] { fOnBuilt(std::move(coder), failure); });
}

TTitleQueries::TTitleQueries(TTitleCoder& coder, int top, TOnResult onResult)
    : TThread("title-query"), fCoder(coder), fTop(top), fOnResult(std::move(onResult)) {}

TTitleQueries::~TTitleQueries() { abandon(); }

void TTitleQueries::submit(const QString& title) {
    Post([this, &title] { fWaiting = title; });
}

void TTitleQueries::Execute() {
    for (;;) {
        QString title;
        WaitFor([this, &title] {
            if (!fWaiting)
                return false;
            title = *std::exchange(fWaiting, std::nullopt);
            return true;
        });
        TCodingResult result;
        try {
            result = fCoder.code(title, fTop, TTitleInput::Typing);
            if (fAmend)
                fAmend(title, result);
        } catch (const std::exception& error) {
            // The title gets its message and the worker goes on with the next.
            result.status = TCodingResult::TStatus::Refused;
            result.reason = failureReason(error);
        }
        Synchronize([&] { fOnResult(title, result); });
    }
}

bool TTitlesFileWorker::readTitles(TTitleReader& reader, int column, const TTitleReader::TVisitor& visit) const {
    if (column >= 0)
        reader.setColumnIndex(column);
    reader.setLegacyWithoutMark(true);
    reader.setStrict(true);
    reader.setRegularFileOnly(true);
    reader.setCancelFlag(&fCancelled);
    return reader.read(visit);
}

TTitlesHeaderRead::TTitlesHeaderRead(QString path, TOnRead onRead)
    : TTitlesFileWorker("header-read", std::move(path)), fOnRead(std::move(onRead)) {}

TTitlesHeaderRead::~TTitlesHeaderRead() {
    cancel();
    abandon();
}

void TTitlesHeaderRead::Execute() {
    TTitleReader reader(fPath, QString());
    QString error;
    try {
        if (!readTitles(reader, 0,
                        [&reader](qint64, const QString&, const QString&, const QStringList&) { reader.stop(); }))
            error = reader.error();
    } catch (const std::exception& failure) {
        error = failureReason(failure);
    }
    Synchronize([&] { fOnRead(reader.header(), error); });
}

TFileCoder::TFileCoder(TTitleCoder& coder, QString path, int column, QSet<QString> knownCodes, THandlers handlers)
    : TTitlesFileWorker("file-coder", std::move(path)), fCoder(coder), fColumn(column),
      fKnownCodes(std::move(knownCodes)), fHandlers(std::move(handlers)) {}

TFileCoder::~TFileCoder() {
    cancel();
    abandon();
}

QString TFileCoder::readRows(std::vector<TCodedRow>& rows, QStringList& header) {
    TTitleReader reader(fPath, QString());
    const bool complete = readTitles(
        reader, fColumn, [&](qint64 line, const QString& title, const QString& problem, const QStringList& fields) {
            TCodedRow& row = rows.emplace_back();
            row.line = line;
            row.fields = fields;
            row.input = title;
            row.problem = problem;
        });
    header = reader.header();
    return complete ? QString() : reader.error();
}

namespace {

// A damaged file of many rows says what is wrong with its first rows, not with every one,
// and quotes only the start of a long field.
constexpr qsizetype kMaxNotices = 20;
constexpr qsizetype kMaxQuoted = 40;

// A saved score: empty for none (-1), or a whole number from 0 to 100.
std::optional<int> savedScore(const QString& field) {
    if (field.isEmpty())
        return -1;
    if (field.size() > 3 || !std::all_of(field.cbegin(), field.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int score = field.toInt();
    return score <= 100 ? std::optional(score) : std::nullopt;
}

} // namespace

TSavedDecisions::TSavedDecisions(const QStringList& header, const QSet<QString>& knownCodes)
    : fColumns(header), fInputHeader(fColumns.inputFields(header)), fKnownCodes(knownCodes) {
    QStringList missing;
    for (TSavedColumn needed : {svCode, svScore, svCoderCode, svDecidedBy})
        if (!fColumns.has(needed))
            missing.append(kSavedColumnNames[needed]);
    fRestoring = fColumns.any() && missing.isEmpty();
    if (fColumns.any() && !missing.isEmpty())
        fNotices.append(QStringLiteral("the saved file lacks the column%1 %2: its decisions are not restored, "
                                       "every row is coded afresh")
                            .arg(missing.size() > 1 ? QStringLiteral("s") : QString(), missing.join(u", ")));
}

bool TSavedDecisions::restore(TCodedRow& row) {
    const QStringList fields = std::exchange(row.fields, fColumns.inputFields(row.fields));
    if (!fRestoring)
        return false;
    const QString decidedBy = fColumns.field(fields, svDecidedBy).trimmed();
    // The coder's and the memory's codes come again from coding the row afresh.
    if (decidedBy.isEmpty() || decidedBy == u"coder" || decidedBy == u"memory")
        return false;
    if (decidedBy != u"person") {
        notice(row.line, svDecidedBy, decidedBy,
               "is none of \"person\", \"coder\" and \"memory\"; the row is coded afresh");
        return false;
    }
    const QString code = fColumns.field(fields, svCode).trimmed();
    if (!fKnownCodes.contains(code)) {
        notice(row.line, svCode, code, "is not a code of the classification; the row is coded afresh");
        return false;
    }
    const QString scoreField = fColumns.field(fields, svScore).trimmed();
    const std::optional<int> score = savedScore(scoreField);
    if (!score)
        notice(row.line, svScore, scoreField, "is not a number from 0 to 100; the decision is kept without a score");
    row.code = code;
    row.score = score.value_or(-1);
    row.byPerson = true;
    row.coderCode = fColumns.field(fields, svCoderCode).trimmed();
    return true;
}

QStringList TSavedDecisions::notices() const {
    if (fUnshown == 0)
        return fNotices;
    return fNotices + QStringList{QStringLiteral("and %1 more lines that could not be restored").arg(fUnshown)};
}

void TSavedDecisions::notice(qint64 line, TSavedColumn column, const QString& field, const char* what) {
    if (fNotices.size() >= kMaxNotices) {
        ++fUnshown;
        return;
    }
    fNotices.append(QStringLiteral("line %1, column %2: \"%3\" %4")
                        .arg(line)
                        .arg(kSavedColumnNames[column],
                             field.size() > kMaxQuoted ? field.left(kMaxQuoted) + u'…' : field,
                             QString::fromLatin1(what)));
}

namespace {

// Restores each row's saved decision, gives every row its title's key, and refuses a
// title as the coder would: returns which rows are left to code.
std::vector<bool> prepareRows(std::vector<TCodedRow>& rows, TSavedDecisions& decisions) {
    std::vector<bool> toCode(rows.size(), false);
    QSet<QString> keys; // one copy of each key's text for all its rows
    for (size_t at = 0; at < rows.size(); ++at) {
        TCodedRow& row = rows[at];
        const bool restored = decisions.restore(row);
        // A line break inside a quoted field separates words like a space.
        const QString title = row.input.simplified();
        row.titleKey = *keys.insert(TCodingMemory::key(title));
        if (restored || !row.problem.isEmpty())
            continue;
        // Each row as written: the key may be shorter, or lack a character the coder refuses.
        row.problem = TTitleCoder::refusal(title);
        toCode[at] = row.problem.isEmpty();
    }
    return toCode;
}

} // namespace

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
    TSavedDecisions decisions(header, fKnownCodes);
    const std::vector<bool> toCode = prepareRows(rows, decisions);
    Synchronize(
        [&] { fHandlers.onBegin(decisions.inputHeader(), static_cast<qint64>(rows.size()), decisions.notices()); });
    try {
        codeRows(rows, toCode);
    } catch (const std::exception& failure) {
        error = failureReason(failure);
    }
    Synchronize([&] { fHandlers.onEnd(error); });
}

// The distinct titles of the rows to code, in order of their first row, claimed in turn
// by the worker and, when there are many, by a second thread with a copy of the coder,
// so that both cores code. A row with a restored decision shares its title's coding when
// another row has it coded, and counts for the order, so that it waits for no later title.
class TFileCoder::TTitles {
public:
    TTitles(const std::vector<TCodedRow>& rows, const std::vector<bool>& toCode, const TAmendResult& amend,
            const std::atomic<bool>& cancelled)
        : fAmend(amend), fCancelled(cancelled), fTitleOfRow(rows.size(), -1), fNeededUpTo(rows.size(), 0) {
        struct TFirst {
            size_t rowToCode; // whose text the title is coded from
            qsizetype title = -1;
        };
        QHash<QString, TFirst> byKey;
        for (size_t at = 0; at < rows.size(); ++at)
            if (toCode[at] && !byKey.contains(rows[at].titleKey))
                byKey.insert(rows[at].titleKey, TFirst{at});
        for (size_t at = 0; at < rows.size(); ++at) {
            const auto first = rows[at].problem.isEmpty() ? byKey.find(rows[at].titleKey) : byKey.end();
            if (first != byKey.end()) {
                if (first->title < 0) {
                    first->title = static_cast<qsizetype>(fTexts.size());
                    fTexts.append(rows[first->rowToCode].input.simplified());
                }
                fTitleOfRow[at] = first->title;
            }
            fNeededUpTo[at] = std::max(at > 0 ? fNeededUpTo[at - 1] : 0, static_cast<size_t>(fTitleOfRow[at] + 1));
        }
        fCodings.resize(static_cast<size_t>(fTexts.size()));
        fCoded.resize(static_cast<size_t>(fTexts.size()), false);
    }

    size_t count() const { return fCodings.size(); }
    // How many titles from the first the rows up to this one need coded.
    size_t neededUpTo(size_t row) const { return fNeededUpTo[row]; }
    // The coding of a row's title, null for none; once codedFirst() has passed it.
    std::shared_ptr<const TTitleCoding> codingOf(size_t row) const {
        return fTitleOfRow[row] < 0 ? nullptr : fCodings[static_cast<size_t>(fTitleOfRow[row])];
    }

    // Codes titles until none is left or coding stops; after each, afterTitle runs.
    template <typename TAfterTitle> void codeTitles(TTitleCoder& coder, TAfterTitle afterTitle) {
        try {
            for (size_t title = 0; !stopped() && (title = fNext++) < count();) {
                fCodings[title] = code(coder, fTexts[static_cast<qsizetype>(title)]);
                {
                    const std::lock_guard lock(fLock);
                    fCoded[title] = true;
                    while (fCodedFirst < fCoded.size() && fCoded[fCodedFirst])
                        ++fCodedFirst;
                }
                afterTitle();
            }
        } catch (...) {
            stop(std::current_exception());
            throw;
        }
    }
    // Ends the other thread's coding after its current title; with why, when coding failed.
    void stop(std::exception_ptr error = nullptr) {
        const std::lock_guard lock(fLock);
        if (!fError)
            fError = std::move(error);
        fStopped = true;
    }
    // How many titles from the first are all coded; raises the other thread's failure.
    size_t codedFirst() {
        const std::lock_guard lock(fLock);
        if (fError)
            std::rethrow_exception(fError);
        return fCodedFirst;
    }

private:
    bool stopped() const { return fCancelled || fStopped; }

    std::shared_ptr<const TTitleCoding> code(TTitleCoder& coder, const QString& title) const {
        // The title's rows passed refusal(): the coder codes it.
        TCodingResult result = coder.code(title, kSuggestions, TTitleInput::Whole);
        if (fAmend)
            fAmend(title, result);
        auto coding = std::make_shared<TTitleCoding>();
        coding->suggestions = std::move(result.suggestions);
        // Only the first's label may be saved: it is the code a row keeps unless a person chooses.
        for (size_t at = 1; at < coding->suggestions.size(); ++at)
            coding->suggestions[at].label = QString();
        coding->needsDetail = result.needsDetail;
        coding->ambiguous = result.ambiguous;
        coding->decidedDifferently = result.decidedDifferently;
        return coding;
    }

    const TAmendResult& fAmend;
    const std::atomic<bool>& fCancelled;
    std::vector<qsizetype> fTitleOfRow; // -1: the row takes no coding
    std::vector<size_t> fNeededUpTo;
    QStringList fTexts; // each as the first row to code has it
    // By title; a title belongs to the thread that claimed it until fCoded has it.
    std::vector<std::shared_ptr<const TTitleCoding>> fCodings;
    std::atomic<size_t> fNext = 0;
    std::atomic<bool> fStopped = false;
    std::mutex fLock;
    std::vector<bool> fCoded; // by title, under fLock
    size_t fCodedFirst = 0;   // under fLock
    std::exception_ptr fError;
};

// Codes titles with a copy of the coder beside the file coder's own thread; it hands
// nothing to the UI thread, and a failure is kept by the titles for the file coder to raise.
class TFileCoder::TTitlesCoder final : public TThread {
public:
    TTitlesCoder(TTitles& titles, std::unique_ptr<TTitleCoder> coder)
        : TThread("file-coder-2"), fTitles(titles), fCoder(std::move(coder)) {}
    ~TTitlesCoder() override { abandon(); }

protected:
    void Execute() override {
        fTitles.codeTitles(*fCoder, [] {});
    }

private:
    TTitles& fTitles;
    const std::unique_ptr<TTitleCoder> fCoder;
};

void TFileCoder::codeRows(std::vector<TCodedRow>& rows, const std::vector<bool>& toCode) {
    TTitles titles(rows, toCode, fAmend, fCancelled);
    size_t handed = 0; // rows
    // Once cancelled, no more rows are handed over: the rows shown are the rows kept.
    const auto handOverCoded = [&] {
        while (!fCancelled && handed < rows.size()) {
            const size_t end = std::min(handed + kBatchRows, rows.size());
            if (titles.neededUpTo(end - 1) > titles.codedFirst())
                return;
            std::vector<TCodedRow> batch;
            batch.reserve(end - handed);
            for (; handed < end; ++handed)
                batch.emplace_back(std::move(rows[handed])).coding = titles.codingOf(handed);
            Synchronize([&] { fHandlers.onRows(std::move(batch)); });
        }
    };
    // A second thread pays for its copy of the coder only on more than a batch of titles.
    std::unique_ptr<TTitlesCoder> second;
    if (titles.count() > kBatchRows) {
        second = std::make_unique<TTitlesCoder>(titles, fCoder.copy());
        second->start();
    }
    try {
        titles.codeTitles(fCoder, handOverCoded);
    } catch (...) {
        titles.stop();
        throw; // the second thread is joined as this unwinds
    }
    second.reset(); // joined once it has coded its last title
    handOverCoded();
}
