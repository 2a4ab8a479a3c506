#include "coder/UTitleFullText.h"

#include "classification/USQLiteDatabase.h"

#include <sqlite3.h>

namespace {

const char* const kTokenizerName = "velmora_title";

// fts5_api from a connection, as SQLite's documentation shows.
fts5_api* fts5Api(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "select fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

using TTokenCallback = int (*)(void*, int, const char*, int, int, int);

// The terms of a query, already produced by the analysis chain and separated by spaces.
int tokenizeQuery(void* context, const char* text, int length, TTokenCallback token) {
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length && text[i] != ' ')
            continue;
        if (i > start)
            if (const int rc = token(context, 0, text + start, i - start, start, i); rc != SQLITE_OK)
                return rc;
        start = i + 1;
    }
    return SQLITE_OK;
}

// A column's terms, as they were analysed. A contentless table keeps no text, so the
// places of the words, which only highlighting reads, are not handed over.
int tokenizeColumn(void* context, const TTitleFullText::TColumn& column, TTokenCallback token) {
    int start = 0;
    for (const auto& [end, colocated] : column.tokens) {
        if (const int rc =
                token(context, colocated ? FTS5_TOKEN_COLOCATED : 0, column.terms.data() + start, end - start, 0, 0);
            rc != SQLITE_OK)
            return rc;
        start = end;
    }
    return SQLITE_OK;
}

int createTokenizer(void* tokenizer, const char**, int, Fts5Tokenizer** created) {
    *created = static_cast<Fts5Tokenizer*>(tokenizer);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer*) {}

ESQLiteException buildFailure(sqlite3* db) {
    return ESQLiteException(QStringLiteral("Could not build the title index: ") +
                            QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace

// What the tokenizer reads: the row being added.
struct TTitleFullText::TTokenizer {
    const TRow* row = nullptr;
};

void TTitleFullText::ConnectionCloser::operator()(sqlite3* db) const { sqlite3_close(db); }

void TTitleFullText::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

// The FTS5 tokenizer. A document is a column of the row being added, known by its place:
// SQLite hands over the text bound as static. Any other text is refused, never analysed
// here: the table has no analyzer of its own.
int TTitleFullText::tokenize(Fts5Tokenizer* tokenizer, void* context, int flags, const char* text, int length,
                             TTokenCallback token) {
    if (flags & FTS5_TOKENIZE_QUERY)
        return tokenizeQuery(context, text, length, token);
    if (length == 0)
        return SQLITE_OK; // an empty column has no terms
    if (const TRow* row = reinterpret_cast<const TTokenizer*>(tokenizer)->row)
        for (const TColumn& column : *row)
            if (text == column.text.constData() && length == column.text.size())
                return tokenizeColumn(context, column, token);
    return SQLITE_ERROR;
}

TTitleFullText::TTitleFullText() {
    open();
    execute("create virtual table entry using fts5(title, alternative, description, "
            "tokenize = 'velmora_title', content = '')");
    const QByteArray rank = QStringLiteral("insert into entry(entry, rank) values ('rank', 'bm25(%1, %2, %3)')")
                                .arg(kColumnWeights[0])
                                .arg(kColumnWeights[1])
                                .arg(kColumnWeights[2])
                                .toUtf8();
    execute(rank.constData());
}

TTitleFullText::TTitleFullText(const TTitleFullText& other) {
    open();
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(other.fDb.get(), "main", &size, 0);
    if (!image)
        throw std::bad_alloc();
    // The connection frees the image when it closes, or at once when it cannot take it.
    const int rc = sqlite3_deserialize(fDb.get(), "main", image, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    if (rc != SQLITE_OK)
        throw ESQLiteException(QStringLiteral("Could not copy the title index: ") +
                               QString::fromUtf8(sqlite3_errstr(rc)));
}

TTitleFullText::~TTitleFullText() = default;

void TTitleFullText::open() {
    sqlite3* db = nullptr;
    // Used by one thread at a time: the engine's own mutex is not needed.
    const int opened =
        sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX, nullptr);
    fDb.reset(db);
    if (opened != SQLITE_OK)
        throw ESQLiteException(QStringLiteral("Could not open the title index: ") +
                               QString::fromUtf8(sqlite3_errstr(opened)));
    fts5_api* api = fts5Api(db);
    if (!api)
        throw ESQLiteException(QStringLiteral("This SQLite has no FTS5 full-text search"));
    fts5_tokenizer tokenizer{createTokenizer, deleteTokenizer, tokenize};
    fTokenizer = std::make_unique<TTokenizer>();
    if (api->xCreateTokenizer(api, kTokenizerName, fTokenizer.get(), &tokenizer, nullptr) != SQLITE_OK)
        throw ESQLiteException(QStringLiteral("Could not register the title tokenizer"));
}

void TTitleFullText::execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(fDb.get(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(fDb.get()));
        sqlite3_free(error);
        throw ESQLiteException(QStringLiteral("Could not build the title index: ") + message);
    }
}

void TTitleFullText::beginRows() {
    execute("begin");
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(fDb.get(), "insert into entry(rowid, title, alternative, description) values (?, ?, ?, ?)",
                           -1, &prepared, nullptr) != SQLITE_OK)
        throw buildFailure(fDb.get());
    fInsert.reset(prepared);
}

void TTitleFullText::addRow(int rowId, const TRow& row) { addRow(rowId, row, TBinding::Own); }

void TTitleFullText::addRow(int rowId, const TRow& row, TBinding binding) {
    sqlite3_stmt* insert = fInsert.get();
    sqlite3_bind_int64(insert, 1, rowId);
    // Bound as the nul-terminated texts they are, SQLite hands the tokenizer the columns'
    // own texts rather than copies: it knows them by their place, and refuses any other.
    for (size_t column = 0; column < row.size(); ++column)
        sqlite3_bind_text(insert, 2 + static_cast<int>(column), row[column].text.constData(), -1,
                          binding == TBinding::Own ? SQLITE_STATIC : SQLITE_TRANSIENT);
    fTokenizer->row = &row;
    const int rc = sqlite3_step(insert);
    fTokenizer->row = nullptr;
    if (rc != SQLITE_DONE) {
        const ESQLiteException failure = buildFailure(fDb.get());
        sqlite3_reset(insert);
        throw failure;
    }
    sqlite3_reset(insert);
}

void TTitleFullText::endRows() {
    fInsert.reset();
    execute("commit");
}

// Runs a query of the rows an expression matches (?1), at most limit of them (?2), and
// hands each row read to readRow.
template <typename TRowRead>
void TTitleFullText::query(const char* sql, const QString& expression, int limit, TRowRead readRow) {
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(fDb.get(), sql, -1, &prepared, nullptr) != SQLITE_OK)
        throw ESQLiteException(QString::fromUtf8(sqlite3_errmsg(fDb.get())));
    const std::unique_ptr<sqlite3_stmt, StatementFinalizer> statement(prepared);
    const QByteArray utf8 = expression.toUtf8();
    sqlite3_bind_text(prepared, 1, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_STATIC);
    sqlite3_bind_int(prepared, 2, limit);
    int rc;
    while ((rc = sqlite3_step(prepared)) == SQLITE_ROW)
        readRow(prepared);
    if (rc != SQLITE_DONE)
        throw ESQLiteException(QString::fromUtf8(sqlite3_errmsg(fDb.get())));
}

std::vector<TTitleFullText::TMatch> TTitleFullText::match(const QString& expression, int limit) {
    std::vector<TMatch> found;
    query("select rowid, rank from entry where entry match ?1 order by rank limit ?2", expression, limit,
          [&](sqlite3_stmt* row) {
              found.push_back({sqlite3_column_int(row, 0), -sqlite3_column_double(row, 1)});
          });
    return found;
}
