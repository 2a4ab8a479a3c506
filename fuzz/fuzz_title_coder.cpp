// Any bytes as a job title, through the title coder built once on the demonstration
// database: read as UTF-8, and as Latin-1 and UTF-16 where those give another text. An
// answer must hold together: a refusal says why, scores lie within 0 to 100 in rank order
// (ties of the rounded scores keep the order of the unrounded ones), every code is an
// occupation of the database, fewer suggestions are the first of more, and the same title
// gets the same answer again.

#include "classification/USQLiteDatabase.h"
#include "coder/UTitleCoder.h"
#include "fuzz/ScratchFile.h"

#include <QFile>
#include <QSet>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>

namespace {

// How many suggestions each check asks for; a coded answer may hold no more than this.
constexpr int kTop = 10;
// Less than kTop, so the second request tests that a shorter list is the start of the longer one.
constexpr int kFewer = 3;

// Built once in LLVMFuzzerInitialize and shared by every input, which is why asking the same title
// twice can catch state left over from earlier calls.
std::unique_ptr<TTitleCoder> coder;
// The trimmed seven-character codes of the occupation table, against which each suggested code is
// checked.
QSet<QString> occupationCodes;

[[noreturn]] void fail(const QString& title, const char* what) {
    std::fprintf(stderr, "Title \"%s\" (%lld UTF-16 units): %s\n", qPrintable(title),
                 static_cast<long long>(title.size()), what);
    std::abort();
}

// The demonstration database, built from its SQL script into a scratch file.
QString demonstrationDatabase() {
    QFile script(QStringLiteral(VELMORA_SAMPLE_SQL));
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Cannot read %s: %s\n", VELMORA_SAMPLE_SQL, qPrintable(script.errorString()));
        std::abort();
    }
    // An empty file, which sqlite3_open takes as a new, empty database for the script to fill.
    const QString path = writeScratchFile(QStringLiteral("KAVDB"), nullptr, 0);
    sqlite3* db = nullptr;
    char* error = nullptr;
    // sqlite3_exec runs every statement of the script in turn. The bytes from readAll end in a
    // NUL, as that call needs.
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, script.readAll().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "Cannot build the demonstration database: %s\n", error ? error : sqlite3_errmsg(db));
        std::abort();
    }
    sqlite3_close(db);
    return path;
}

bool sameAnswer(const TCodingResult& a, const TCodingResult& b) {
    return a.status == b.status && a.reason == b.reason && a.suggestions == b.suggestions &&
           a.needsDetail == b.needsDetail && a.ambiguous == b.ambiguous;
}

void check(const QString& title, TTitleInput input) {
    const TCodingResult result = coder->code(title, kTop, input);
    // Each status has its own shape. A refusal has a reason and no suggestion, and no suggestion
    // has neither. A coded answer has no reason and 1 to kTop suggestions.
    switch (result.status) {
    case TCodingResult::TStatus::Refused:
        if (result.reason.isEmpty() || !result.suggestions.empty())
            fail(title, "a refusal without a reason, or with suggestions");
        break;
    case TCodingResult::TStatus::NoSuggestion:
        if (!result.reason.isEmpty() || !result.suggestions.empty())
            fail(title, "no suggestion, yet a reason or suggestions");
        break;
    case TCodingResult::TStatus::Coded:
        if (!result.reason.isEmpty() || result.suggestions.empty() || result.suggestions.size() > size_t(kTop))
            fail(title, "coded, yet a reason, or no suggestion, or too many");
        break;
    }
    QSet<QString> seen;
    for (size_t i = 0; i < result.suggestions.size(); ++i) {
        const TCodeSuggestion& s = result.suggestions[i];
        const bool occupationOfItsGroup =
            s.code.isEmpty() || (occupationCodes.contains(s.code) && s.unitGroup == s.code.left(4));
        if (!occupationOfItsGroup || s.unitGroup.size() != 4 || s.label.isEmpty())
            fail(title, "a suggestion that is no unit group and occupation of the database, or without its label");
        if (s.score < 0 || s.score > 100)
            fail(title, "a score outside 0 to 100");
        if (seen.contains(s.unitGroup))
            fail(title, "a unit group suggested twice");
        seen.insert(s.unitGroup);
        if (i > 0) {
            const TCodeSuggestion& before = result.suggestions[i - 1];
            // Scores may stay equal down the list but never rise.
            if (before.score < s.score)
                fail(title, "suggestions out of rank order");
        }
    }
    if ((result.needsDetail || result.ambiguous) && result.status != TCodingResult::TStatus::Coded)
        fail(title, "a flag without suggestions");
    // front() is safe here: the check above makes such a result Coded, and a coded result holds at
    // least one suggestion.
    if (result.needsDetail && result.suggestions.front().score >= 40)
        fail(title, "a title that needs more detail, yet scored 40 or more");
    if (!sameAnswer(coder->code(title, kTop, input), result))
        fail(title, "another answer the second time");
    // Status, reason and flags must match as well, not only the first kFewer suggestions.
    TCodingResult fewer = coder->code(title, kFewer, input);
    TCodingResult expected = result;
    if (expected.suggestions.size() > size_t(kFewer))
        expected.suggestions.resize(size_t(kFewer));
    if (!sameAnswer(fewer, expected))
        fail(title, "fewer suggestions are not the first of more");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const QString path = demonstrationDatabase();
    TSQLiteDatabase database(path);
    coder = std::make_unique<TTitleCoder>(database);
    const auto codes = database.GetTable(QStringLiteral("select code from occupation"));
    for (; !codes->Eof(); codes->Next())
        if (const QString code = codes->FieldAsString(0).trimmed(); code.size() == 7)
            occupationCodes.insert(code);
    if (occupationCodes.isEmpty() || coder->occupationCount() != occupationCodes.size()) {
        std::fprintf(stderr, "The demonstration database gave %d occupations to the coder, %lld codes\n",
                     coder->occupationCount(), static_cast<long long>(occupationCodes.size()));
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const auto length = static_cast<qsizetype>(size);
    const QString utf8 = QString::fromUtf8(bytes, length);
    for (const TTitleInput input : {TTitleInput::Whole, TTitleInput::Typing}) {
        check(utf8, input);
        // Latin-1 gives one character per byte, so it can differ from the UTF-8 text only when
        // some byte is 0x80 or above; equal texts are not checked twice.
        if (const QString latin1 = QString::fromLatin1(bytes, length); latin1 != utf8)
            check(latin1, input);
        // Only even sizes are read as UTF-16 units, in the machine's byte order, length/2 of them,
        // so that no byte is left over.
        if (size >= 2 && size % 2 == 0)
            check(QString(reinterpret_cast<const QChar*>(data), length / 2), input);
    }
    return 0;
}
