#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <vector>

class TSQLiteDatabase;
class TTitleRanking;

// One occupation suggested for a job title.
struct TCodeSuggestion {
    QString code;      // the seven-character occupation code
    QString unitGroup; // its first four characters
    int score = 0;     // 0 to 100
    QString label;     // the title or alternative title that matched best
    bool operator==(const TCodeSuggestion&) const = default;
};

// What coding one job title gave: suggestions, none, or a refusal with its reason.
struct TCodingResult {
    enum class TStatus { Coded, NoSuggestion, Refused };
    TStatus status = TStatus::NoSuggestion;
    QString reason; // why a title was refused
    std::vector<TCodeSuggestion> suggestions;
};

// Suggests occupations for a job title as people write it, in Arabic, English or French.
// Built once from the open database into an in-memory full-text index (nothing is written
// beside the database) of the three titles of every occupation and group, the alternative
// titles of the optional table occupation_label and, weighted low, the short descriptions.
// The database lock is held only while its rows are read. Building may run on a worker;
// code() may then be called from any thread, one call at a time.
class TTitleCoder {
public:
    static constexpr int kMaxTitleLength = 200; // characters

    // Reads the classification and builds the index. Raises ESQLiteException when the
    // database cannot be read.
    explicit TTitleCoder(TSQLiteDatabase& database);
    ~TTitleCoder();
    TTitleCoder& operator=(const TTitleCoder&) = delete;

    // Another coder with the same index and answers, so that two threads can code at
    // once; it shares this one's index, and copies only what a query changes.
    std::unique_ptr<TTitleCoder> copy();

    // The best `top` occupations for a title, best first; equal scores in code order.
    TCodingResult code(const QString& title, int top = 3);
    // Why a title cannot be coded (empty, blank, too long, control characters), or an
    // empty text when it can.
    static QString refusal(const QString& title);

    int occupationCount() const;
    int labelCount() const;
    // What the build left out or found wanting, in English: an optional table of another
    // shape, a classification without occupations. The coder codes with the rest.
    const QStringList& warnings() const;
    // The bare full-text query of the ranking, for measuring it: the codes of the entries
    // whose texts best match a title, by BM25 alone.
    QStringList matchEntries(const QString& title);

private:
    explicit TTitleCoder(std::unique_ptr<TTitleRanking> ranking);

    std::mutex fLock; // one call at a time: the ranking's analyzer and table are not shared
    const std::unique_ptr<TTitleRanking> fRanking;
};
