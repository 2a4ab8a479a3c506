#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct Fts5Tokenizer;

// A full-text table of the title coder's entries, what its own lists of entries and BM25
// are checked and measured against: in memory, and contentless, since queries ask for row
// ids and BM25. Its tokenizer does
// not analyse: a row's columns come with the terms the analysis chain made of them, and a
// query is made of such terms already. One thread at a time.
class TTitleFullText {
public:
    // One column of a row: its text as the table receives it, and its terms in text order,
    // in UTF-8, one after the other.
    struct TColumn {
        struct TToken {
            int end;        // in terms
            bool colocated; // another stem of the same word
        };
        QByteArray text;
        std::string terms;
        std::vector<TToken> tokens;
    };
    using TRow = std::array<TColumn, 3>; // title, alternative titles, description
    // How much BM25 weighs a term in each column: a description says less.
    static constexpr std::array<double, 3> kColumnWeights = {1.0, 0.8, 0.2};

    // A row a query found, with its BM25 relevance: higher is better.
    struct TMatch {
        int row = 0;
        double relevance = 0;
    };

    // An empty table. Raises ESQLiteException when it cannot be made.
    TTitleFullText();
    // A copy of the other's table, for another thread.
    explicit TTitleFullText(const TTitleFullText& other);
    ~TTitleFullText();
    TTitleFullText& operator=(const TTitleFullText&) = delete;

    // Rows are added in one transaction: between beginRows() and endRows().
    void beginRows();
    void addRow(int rowId, const TRow& row);
    void endRows();

    // The rows an FTS5 expression matches, the most relevant by the table's own BM25 first,
    // at most limit of them: what the coder's own lists and BM25 are checked and measured
    // against.
    std::vector<TMatch> match(const QString& expression, int limit);

private:
    friend class TestTitleCoder;
    // The texts a row is bound with: its own, which the tokenizer knows by their place, or
    // copies, as SQLite could hand over, for the test that the build then stops.
    enum class TBinding { Own, Copies };
    void addRow(int rowId, const TRow& row, TBinding binding);

    struct TTokenizer;
    static int tokenize(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int length,
                        int (*token)(void*, int, const char*, int, int, int));
    void open();
    void execute(const char* sql);
    template <typename TRowRead> void query(const char* sql, const QString& expression, int limit, TRowRead readRow);

    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    std::unique_ptr<TTokenizer> fTokenizer; // outlives the connection, which holds it
    std::unique_ptr<sqlite3, ConnectionCloser> fDb;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> fInsert;
};
