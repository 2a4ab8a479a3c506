#pragma once

#include "classification/UOccupation.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class TSQLiteDatabase;
class TTitleRanking;

// How fine a code a coder records: the four-digit unit group, or the occupation within it.
enum class TCodingLevel { UnitGroup, Occupation };

// One unit group suggested for a job title, with its occupation that matched best.
struct TCodeSuggestion {
    QString code;      // the seven-character occupation code; empty when only the group's own texts matched
    QString unitGroup; // the four-digit unit group, which the score is about
    int score = 0;     // the estimated chance, in percent, that the unit group is right
    QString label;     // the title, alternative title or example that matched best
    int decided = 0;   // how often people decided this code for the title (a coding memory); 0: the coder's own
    // The code recorded at a level: the occupation falls back to its unit group.
    QString codeAt(TCodingLevel level) const {
        return level == TCodingLevel::UnitGroup || code.isEmpty() ? unitGroup : code;
    }
    bool operator==(const TCodeSuggestion&) const = default;
};

// What coding one job title gave: suggestions, none, or a refusal with its reason.
struct TCodingResult {
    enum class TStatus { Coded, NoSuggestion, Refused };
    TStatus status = TStatus::NoSuggestion;
    QString reason;                           // why a title was refused
    std::vector<TCodeSuggestion> suggestions; // distinct unit groups, best first
    // A generic title whose words spread over many unit groups ("driver", "manager"):
    // its first suggestion is a guess, and the score says so.
    bool needsDetail = false;
    // The first two unit groups are nearly tied: either may be right.
    bool ambiguous = false;
    // A coding memory holds more than one code for the title: people decided it differently.
    bool decidedDifferently = false;
};

// A title typed and not finished: its last word, unless a space follows it, also stands
// for the words it begins ("taxi dr").
enum class TTitleInput { Whole, Typing };

// Suggests occupations for a job title as people write it, in Arabic, English or French.
// Built once from the open database into an in-memory full-text index (nothing is written
// beside the database) of the three titles of every occupation and group, the alternative
// titles of the optional table occupation_label and, weighted low, the short descriptions.
// The database lock is held only while its rows are read. Building may run on a worker;
// code() may then be called from any thread, one call at a time.
class TTitleCoder {
public:
    static constexpr int kMaxTitleLength = 200; // characters

    // Reads the classification and builds the index; from the records a tree keeps, when
    // given, whose texts the index then shares. Raises ESQLiteException when the database
    // cannot be read.
    explicit TTitleCoder(TSQLiteDatabase& database, std::optional<TKeptTexts> kept = std::nullopt);
    ~TTitleCoder();
    TTitleCoder& operator=(const TTitleCoder&) = delete;

    // Another coder with the same index and answers, so that two threads can code at
    // once; it shares this one's index, and copies only what a query changes.
    std::unique_ptr<TTitleCoder> copy();

    // The best `top` unit groups for a title, best first; equal scores in code order.
    TCodingResult code(const QString& title, int top = 3, TTitleInput input = TTitleInput::Whole);
    // Why a title cannot be coded (empty, blank, too long, control characters), or an
    // empty text when it can.
    static QString refusal(const QString& title);

    int occupationCount() const;
    int labelCount() const;
    // Every code a title can be coded to: the occupations' and the unit groups'.
    QSet<QString> codes() const;
    // What the build left out or found wanting, in English: an optional table of another
    // shape, a classification without occupations. The coder codes with the rest.
    const QStringList& warnings() const;
    // The candidates of the ranking, for measuring it: the codes of the entries whose texts
    // best match a title, by BM25 alone.
    QStringList matchEntries(const QString& title);
    // For measuring the coder: the full-text table ranks the entries a title matches by
    // its own BM25, rather than the coder from its index.
    void useFullTextRelevance();

private:
    explicit TTitleCoder(std::unique_ptr<TTitleRanking> ranking);

    std::mutex fLock; // one call at a time: the ranking's analyzer and table are not shared
    const std::unique_ptr<TTitleRanking> fRanking;
};
