/*
 * Codes job titles by checking each title, then passing it to a ranking built from the database,
 * which the coder owns. Every call that touches the ranking holds one mutex, so calls on one coder
 * run one at a time. code() refuses a bad title without taking the lock, ranks under it, and sets
 * the status from whether any suggestion came back. copy() gives another thread a coder over its
 * own copy of the ranking.
 */
#include "coder/UTitleCoder.h"

#include "coder/UTitleRanking.h"

TTitleCoder::TTitleCoder(TSQLiteDatabase& database, std::optional<TKeptTexts> kept)
    : TTitleCoder(TTitleRanking::build(database, std::move(kept))) {}

TTitleCoder::TTitleCoder(std::unique_ptr<TTitleRanking> ranking) : fRanking(std::move(ranking)) {}

TTitleCoder::~TTitleCoder() = default;

std::unique_ptr<TTitleCoder> TTitleCoder::copy() {
    // Holding the lock keeps a call on another thread from changing the ranking while it is
    // copied.
    std::lock_guard lock(fLock);
    return std::unique_ptr<TTitleCoder>(new TTitleCoder(std::make_unique<TTitleRanking>(*fRanking)));
}

int TTitleCoder::occupationCount() const { return fRanking->index().occupationCount(); }

int TTitleCoder::labelCount() const { return fRanking->index().labelCount(); }

QSet<QString> TTitleCoder::codes() const {
    QSet<QString> codes;
    // Only occupation entries and four-character codes (unit groups) are kept; other group entries
    // are left out.
    for (const TTitleIndex::TEntry& entry : fRanking->index().entries())
        if (entry.occupation || entry.code.size() == 4)
            codes.insert(entry.code);
    return codes;
}

const QStringList& TTitleCoder::warnings() const { return fRanking->index().warnings(); }

QString TTitleCoder::refusal(const QString& title) {
    if (title.trimmed().isEmpty())
        return title.isEmpty() ? QStringLiteral("the title is empty") : QStringLiteral("the title is blank");
    // Counts code points, not UTF-16 units, so a character outside the BMP counts once against
    // kMaxTitleLength.
    const auto characters = title.toUcs4().size();
    if (characters > kMaxTitleLength)
        return QStringLiteral("the title is %1 characters long; at most %2 are taken")
            .arg(characters)
            .arg(kMaxTitleLength);
    // Only the first control character is reported: a tab gives "U+0009", in upper-case hex padded
    // to four digits.
    for (const QChar c : title)
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("the title holds a control character (U+%1)")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'));
    return {};
}

TCodingResult TTitleCoder::code(const QString& title, int top, TTitleInput input) {
    TCodingResult result;
    // The refusal check touches no shared state, so it runs before the lock is taken.
    result.reason = refusal(title);
    if (!result.reason.isEmpty()) {
        result.status = TCodingResult::TStatus::Refused;
        return result;
    }
    {
        std::lock_guard lock(fLock);
        fRanking->rank(title, top, input, result);
    }
    // A title that matches only groups above the unit groups suggests no occupation.
    result.status = result.suggestions.empty() ? TCodingResult::TStatus::NoSuggestion : TCodingResult::TStatus::Coded;
    return result;
}

QStringList TTitleCoder::matchEntries(const QString& title) {
    std::lock_guard lock(fLock);
    QStringList codes;
    // Each candidate's row is mapped back to its entry's code, in candidate order.
    for (const TTitleFullText::TMatch& candidate : fRanking->candidates(title))
        codes.append(fRanking->index().entry(candidate.row).code);
    return codes;
}

void TTitleCoder::useFullTextRelevance() {
    std::lock_guard lock(fLock);
    fRanking->useFullTextRelevance();
}
