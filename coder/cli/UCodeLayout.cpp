/*
 * Turns each coded title into CSV text in one of two layouts behind TRowLayout. TSuggestionRows
 * writes one line per suggestion, after the row's line number and input. TKeptColumns keeps each
 * CSV row's own fields, then appends the saved columns: the first suggestion's code, with English
 * and Arabic titles looked up in TCodeTitles, or a person's earlier decision restored by
 * TSavedDecisions. For TKeptColumns, header must run before any rowParts, since it creates
 * fDecisions and sets fWidth. rowParts changes counters, while titleParts and emptyPart are const
 * and read only data set up beforehand.
 */
#include "coder/cli/UCodeLayout.h"

#include "classification/USQLiteDatabase.h"
#include "coder/cli/UCodeOutput.h"
#include "coder/tasks/UCodedFile.h"
#include "coder/tasks/UCoderWorkers.h"

#include <QHash>
#include <QSet>
#include <array>
#include <tuple>
#include <vector>

namespace {

// A CSV record without its line end, to be followed by more fields.
QByteArray csvFields(const QStringList& fields) { return csvLine(fields).chopped(2); }

// The English and Arabic titles of every code, read once, for any thread.
class TCodeTitles {
public:
    // Loads the whole occupation table once, so later lookups from coding threads only read the
    // hash and never touch the database. If a code appears twice, QHash::insert keeps the last
    // row.
    explicit TCodeTitles(TSQLiteDatabase& database) {
        const auto table = database.GetTable(QStringLiteral("select code, en_title, ar_title from occupation"));
        for (; !table->Eof(); table->Next())
            fTitles.insert(table->FieldAsString(0), {table->FieldAsString(1), table->FieldAsString(2)});
    }
    // The code's title in English and in Arabic, empty for a code the table lacks.
    std::pair<QString, QString> of(const QString& code) const { return fTitles.value(code); }

private:
    // Keyed by code; each value holds the English title, then the Arabic one.
    QHash<QString, std::pair<QString, QString>> fTitles;
};

// For pipelines: a title's best unit groups, one line each, after its line and input.
class TSuggestionRows final : public TRowLayout {
public:
    // fLevel picks which code of a suggestion, via codeAt, fills the code column.
    explicit TSuggestionRows(TCodingLevel level) : fLevel(level) {}

    // The input's header is ignored: this layout always has the same eight columns.
    QByteArray header(const QStringList&) override {
        return csvLine({"line", "input", "rank", "code", "unit_group", "score", "label", "flag"});
    }
    // The part before is "line,input" with no trailing comma or line end. There is no part after
    // and no decided part, so every title part follows the input directly.
    TRowParts rowParts(qint64 line, const QString& input, const QStringList&) override {
        return {csvFields({QString::number(line), input}), {}, {}};
    }
    // Each part starts with a comma so that it joins the row's part. Rank counts from 1, and the
    // flag is the same on every line of the title: three suggestions give three lines that share
    // line and input.
    QByteArrayList titleParts(const TTitleAnswer& answer) const override {
        const TCodingResult& result = answer.result;
        const QString flag = flagField(result.needsDetail, result.ambiguous, result.decidedDifferently);
        QByteArrayList parts;
        for (size_t rank = 0; rank < result.suggestions.size(); ++rank) {
            const TCodeSuggestion& s = result.suggestions[rank];
            parts.append(',' + csvFields({QString::number(rank + 1), s.codeAt(fLevel), s.unitGroup,
                                          QString::number(s.score), labelField(s), flag}));
        }
        // A title with no suggestion still yields exactly one line.
        if (parts.isEmpty())
            parts.append(emptyPart());
        return parts;
    }
    // Six commas after "line,input" leave six empty fields, rank through flag, so the line still
    // has the header's eight columns.
    QByteArray emptyPart() const override { return QByteArray(6, ','); }

private:
    const TCodingLevel fLevel;
};

// For spreadsheets: each row of a CSV file whole, with Velmora's columns after its own.
// Velmora's columns from an earlier run are replaced, and a person's decisions in them kept.
class TKeptColumns final : public TRowLayout {
public:
    // The known codes go to TSavedDecisions when header creates it.
    TKeptColumns(TSQLiteDatabase& database, const TTitleCoder& coder, TCodingLevel level,
                 std::optional<int> reviewBelow)
        : fTitles(database), fKnownCodes(coder.codes()), fLevel(level), fReviewBelow(reviewBelow) {}

    // fWidth becomes the number of input columns TSavedDecisions keeps. rowParts cuts every row to
    // that width, and the saved columns follow, named in the same order written uses.
    QByteArray header(const QStringList& inputHeader) override {
        fDecisions.emplace(inputHeader, fKnownCodes);
        QStringList names = fDecisions->inputHeader();
        fWidth = names.size();
        for (const TSavedColumn column : columns())
            names.append(kSavedColumnNames[column]);
        return csvLine(names);
    }
    // restore may fill the row's code, score and coder code from its earlier saved columns. It
    // returns true for a row a person decided, which then gets personsPart instead of a title's
    // part.
    TRowParts rowParts(qint64 line, const QString& input, const QStringList& fields) override {
        TCodedRow row;
        row.line = line;
        row.fields = fields;
        row.input = input;
        const bool decided = fDecisions->restore(row);
        QStringList& own = row.fields;
        const QStringList extra = own.mid(fWidth);
        own.resize(fWidth);
        if (!extra.isEmpty() && fWiderRows++ == 0)
            fFirstWiderLine = line;
        // Fields past the header's width become the part after, so they land after the saved
        // columns.
        return {csvFields(own), extra.isEmpty() ? QByteArray() : ',' + csvFields(extra),
                decided ? std::optional(personsPart(row)) : std::nullopt};
    }
    // One part per title, whatever the number of suggestions, so each CSV row stays one line.
    QByteArrayList titleParts(const TTitleAnswer& answer) const override { return {codersPart(answer)}; }
    // A default answer has no suggestion and no coder code, so the code fields stay empty. With
    // reviewBelow set, the review column may still read "review", because no suggestion exists.
    QByteArray emptyPart() const override { return codersPart({}); }

    // What could not be restored, and where rows had more fields than the header.
    void reportEnd(const QString& input) const override {
        // Notices from restoring earlier decisions come first, then the single summary for wider
        // rows.
        for (const QString& notice : fDecisions->notices())
            writeError(QStringLiteral("warning: %1: %2").arg(input, notice));
        if (fWiderRows > 0)
            writeError(QStringLiteral("warning: %1: rows with more fields than the header: %2 (the first at line %3); "
                                      "their fields past the header's follow Velmora's columns")
                           .arg(input)
                           .arg(fWiderRows)
                           .arg(fFirstWiderLine));
    }

private:
    using TFields = std::array<QString, svColumns>;

    // header and written both use this list, so column names and values stay aligned. The review
    // column is present only when reviewBelow is set.
    std::vector<TSavedColumn> columns() const {
        std::vector<TSavedColumn> all{svCode,
                                      svUnitGroup,
                                      svUnitGroupTitleEnglish,
                                      svUnitGroupTitleArabic,
                                      svTitleEnglish,
                                      svTitleArabic,
                                      svScore,
                                      svLabel,
                                      svFlag,
                                      svCoderCode,
                                      svDecidedBy};
        if (fReviewBelow)
            all.push_back(svReview);
        return all;
    }
    // The code and the titles of its unit group and its own.
    TFields codeFields(const QString& code, const QString& unitGroup) const {
        // A code missing from the occupation table leaves its title fields empty.
        TFields fields;
        fields[svCode] = code;
        fields[svUnitGroup] = unitGroup;
        std::tie(fields[svUnitGroupTitleEnglish], fields[svUnitGroupTitleArabic]) = fTitles.of(unitGroup);
        std::tie(fields[svTitleEnglish], fields[svTitleArabic]) = fTitles.of(code);
        return fields;
    }
    // Only the first suggestion fills the code, score and label. A positive decided count marks it
    // as chosen from memory. Without a suggestion, reviewNeeded is given a score of -1.
    QByteArray codersPart(const TTitleAnswer& answer) const {
        const TCodingResult& result = answer.result;
        const TCodeSuggestion* first = result.suggestions.empty() ? nullptr : &result.suggestions.front();
        TFields fields = first ? codeFields(first->codeAt(fLevel), first->unitGroup) : TFields();
        if (first) {
            fields[svScore] = QString::number(first->score);
            fields[svLabel] = labelField(*first);
            fields[svDecidedBy] = first->decided > 0 ? QStringLiteral("memory") : QStringLiteral("coder");
        }
        if (answer.coderFirst)
            fields[svCoderCode] = answer.coderFirst->codeAt(fLevel);
        const bool flagged = result.needsDetail || result.ambiguous || result.decidedDifferently;
        fields[svFlag] = flagField(result.needsDetail, result.ambiguous, result.decidedDifferently);
        if (fReviewBelow && reviewNeeded(first != nullptr, first ? first->score : -1, first && first->decided > 0,
                                         flagged, *fReviewBelow))
            fields[svReview] = QStringLiteral("review");
        return written(fields);
    }
    QByteArray personsPart(const TCodedRow& row) const {
        // The unit group is taken as the first four characters of the restored code.
        TFields fields = codeFields(row.code, row.code.left(4));
        // A negative restored score is written as an empty field.
        fields[svScore] = row.score >= 0 ? QString::number(row.score) : QString();
        fields[svCoderCode] = row.coderCode;
        fields[svDecidedBy] = QStringLiteral("person");
        return written(fields);
    }
    // Values are picked in columns() order, and a leading comma joins them to the row's own part.
    QByteArray written(const TFields& fields) const {
        QStringList kept;
        for (const TSavedColumn column : columns())
            kept.append(fields[column]);
        return ',' + csvFields(kept);
    }

    const TCodeTitles fTitles;
    const QSet<QString> fKnownCodes;
    const TCodingLevel fLevel;
    const std::optional<int> fReviewBelow;
    // Empty until header runs; rowParts and reportEnd dereference it.
    std::optional<TSavedDecisions> fDecisions;
    // Stays 0 until header runs.
    qsizetype fWidth = 0;
    qint64 fWiderRows = 0;
    qint64 fFirstWiderLine = 0;
};

} // namespace

// Needs no database, since this layout writes no titles.
std::unique_ptr<TRowLayout> suggestionRows(TCodingLevel level) { return std::make_unique<TSuggestionRows>(level); }

// The database is read in full by TCodeTitles during construction.
std::unique_ptr<TRowLayout> keptColumns(TSQLiteDatabase& database, const TTitleCoder& coder, TCodingLevel level,
                                        std::optional<int> reviewBelow) {
    return std::make_unique<TKeptColumns>(database, coder, level, reviewBelow);
}
