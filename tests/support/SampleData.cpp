/*
 * Builds the sample classification the tests run over and the texts the program is expected to
 * show. It holds a fixed list of occupations and two cross-reference tables, makes the SQL that
 * puts them under the schema, and fixes the column order each language's grids use. It also writes
 * test catalogue files from one table of keys. The occupation rows are made once and kept in a
 * function-local static. TestCatalogues writes both catalogue files into its own temporary folder
 * and points the settings at them, and its text function gives what each file holds for a key.
 */
#include "tests/support/SampleData.h"

#include "tests/support/FixtureDatabase.h"

#include <QFile>

namespace {

// Every text is a fixed prefix followed by the code, so a test can work out any text from the code
// alone. For example, code "2221" gives the French title "Métier 2221" and the English description
// "Describes 2221". Only the English title is given by the caller.
SampleOccupation derivedOccupation(int id, const QString& code, const QString& englishTitle) {
    return {id,
            code,
            QStringLiteral("مهنة ") + code,
            englishTitle,
            QStringLiteral("Métier ") + code,
            QStringLiteral("وصف ") + code,
            QStringLiteral("Describes ") + code,
            QStringLiteral("Décrit ") + code,
            QStringLiteral("تفصيل ") + code};
}

// Wraps the text in single quotes and doubles each quote inside it: O'Neil becomes 'O''Neil'. The
// replace works on a copy, so text itself is left as it was.
QString quoted(const QString& text) { return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\''; }

QString occupationInsert(const SampleOccupation& row) {
    // An empty French title is stored as NULL, other empty texts as '': both read as empty.
    const QString frenchTitle = row.frenchTitle.isEmpty() ? QStringLiteral("null") : quoted(row.frenchTitle);
    // The insert names no columns, so this order must match the column order of the occupation
    // table: id, code, the three titles, the three descriptions, then the detailed description.
    const QStringList values{QString::number(row.id),
                             quoted(row.code),
                             quoted(row.arabicTitle),
                             quoted(row.englishTitle),
                             frenchTitle,
                             quoted(row.arabicDescription),
                             quoted(row.englishDescription),
                             quoted(row.frenchDescription),
                             quoted(row.detailedDescription)};
    // Gives, for example, insert into occupation values (1,'1',…); with the values separated by
    // commas alone.
    return QStringLiteral("insert into occupation values (%1);").arg(values.join(u','));
}

QList<SampleOccupation> makeOccupations() {
    QList<SampleOccupation> rows;
    // The codes form chains in which each code starts with a shorter one listed above it; for
    // example, 2221013 follows 2221, 222, 22 and 2.
    const QList<std::pair<QString, QString>> derived{
        {"1", "Managers"},
        {"11", "Chief executives and legislators"},
        {"111", "Legislators and senior officials"},
        {"2", "Professionals"},
        {"22", "Health professionals"},
        {"222", "Nursing and midwifery professionals"},
        {"2221", "Nursing professionals"},
        {"2221013", "Theatre nurse"},
        {"2221021", "Clinic nurse"},
        {"2221032", "Community nurse"},
        {"2222", "Midwifery professionals"},
        {"2222015", "Midwife"},
    };
    // The id is taken from the list size before each append, so the twelve rows get ids 1 to 12 in
    // list order.
    for (const auto& [code, title] : derived)
        rows.append(derivedOccupation(static_cast<int>(rows.size()) + 1, code, title));
    // A record with some of its texts empty.
    rows.append(
        {static_cast<int>(rows.size()) + 1, "3", "فنيون", "Technicians", "", "وصف الفنيين", "", "Décrit 3", ""});
    return rows;
}

// One table serves both languages. Its order is the line order of each catalogue file, and the
// English files hold these texts as they are. Placeholders such as %1, %2 and %d are written into
// the files unchanged.
const QList<std::pair<QString, QString>> kCatalogue{
    {"MSG_APP_TITLE", "Velmora Test"},
    {"MSG_ARABIC_DB_MISSING", "Test: the database %1 is missing"},
    {"MSG_ARABIC_LOAD_TREE", "Test: loading"},
    {"MSG_SEARCH_RESULTS_CODE", "Code column"},
    {"MSG_SEARCH_RESULTS_AR_TITLE", "Arabic title column"},
    {"MSG_SEARCH_RESULTS_EN_TITLE", "English title column"},
    {"MSG_SEARCH_RESULTS_FR_TITLE", "French title column"},
    {"MSG_SEARCH_RESULTS_EMPTY", "Nothing found"},
    {"MSG_SEARCH_RESULTS_COUNT", "Found %d"},
    {"MSG_GRID_AR_TITLE", "ASCO title column"},
    {"MSG_GRID_AR_CODE", "ASCO code column"},
    {"DATASET_MSG_APP_TITLE", "Velmora Test over %1"},
    {"DATASET_MSG_GRID_AR_TITLE", "%2 title column"},
    {"DATASET_MSG_GRID_AR_CODE", "Code column"},
    {"DATASET_MSG_ACCESSIBLE_A2I_GRID", "Test: %2 to ISCO cross reference"},
    {"DATASET_MSG_ACCESSIBLE_I2A_GRID", "Test: ISCO to %2 cross reference"},
    {"MSG_GRID_INT_CODE", "ISCO code column"},
    {"MSG_GRID_INT_TITLE", "ISCO title column"},
    {"ORDER_CODE", "Order: code"},
    {"ORDER_AR_TITLE", "Order: Arabic title"},
    {"ORDER_EN_TITLE", "Order: English title"},
    {"ORDER_FN_TITLE", "Order: French title"},
    {"ORDER_EN_SKILL", "Order: skill level"},
    {"MSG_COPY_CODE", "Copy the code"},
    {"MSG_COPY_ROW", "Copy the row"},
    {"MSG_CODE_TITLES_BUTTON", "Test: Code Titles"},
    {"MSG_CODE_ONE_TITLE", "Test: One title"},
    {"MSG_CODE_WHOLE_FILE", "Test: A whole file"},
    {"MSG_CODE_TITLE_LABEL", "Test: Job title"},
    {"MSG_CODE_INDEX_BUILDING", "Test: Preparing the coder; suggestions follow as soon as it is ready."},
    {"MSG_CODE_INDEX_FAILED", "Test: The coder could not be prepared:"},
    {"MSG_CODE_INDEX_WARNING", "Test: The coder is ready, with a warning:"},
    {"MSG_CODE_NO_SUGGESTION", "Test: No suggestion for this title"},
    {"MSG_CODE_TITLE_REFUSED", "Test: This title cannot be coded:"},
    {"MSG_CODE_COL_CODE", "Test: Code"},
    {"MSG_CODE_COL_TITLE", "Test: Title"},
    {"MSG_CODE_COL_UNIT_GROUP", "Test: Unit group"},
    {"MSG_CODE_COL_SCORE", "Test: Chance"},
    {"MSG_CODE_COL_LABEL", "Test: Matched label"},
    {"MSG_CODE_COL_REVIEW", "Test: Review"},
    {"MSG_CODE_COL_LINE", "Test: Line"},
    {"MSG_CODE_COL_INPUT", "Test: Input"},
    {"MSG_CODE_COL_SECOND", "Test: 2nd suggestion"},
    {"MSG_CODE_COL_THIRD", "Test: 3rd suggestion"},
    {"MSG_CODE_COL_CHOSEN_BY", "Test: Chosen by"},
    {"MSG_CODE_CHOSEN_CODER", "Test: coder"},
    {"MSG_CODE_CHOSEN_PERSON", "Test: person"},
    {"MSG_CODE_REVIEW_MARK", "Test: Review"},
    {"MSG_CODE_REVIEW_THRESHOLD", "Test: Review below:"},
    {"MSG_CODE_OPEN_FILE", "Test: Open file…"},
    {"MSG_CODE_CANCEL", "Test: Cancel"},
    {"MSG_CODE_FILE_FILTER", "Test: CSV or text files"},
    {"MSG_CODE_ALL_FILES", "Test: All files"},
    {"MSG_CODE_PICK_COLUMN", "Test: Column with the job titles:"},
    {"MSG_CODE_FILE_DONE", "Test: %d rows coded"},
    {"MSG_CODE_FILE_CANCELLED", "Test: Cancelled after %d rows"},
    {"MSG_CODE_FILE_BAD", "Test: The file cannot be coded."},
    {"MSG_CODE_CHOICE", "Test: Code for the selected row:"},
    {"MSG_CODE_APPLY_CHOICE", "Test: Apply"},
    {"MSG_CODE_UNKNOWN_CODE", "Test: This code is not in the classification:"},
    {"MSG_CODE_SAVE_FILE", "Test: Save as…"},
    {"MSG_CODE_SAVE_FAILED", "Test: The file could not be saved."},
    {"MSG_CODE_SAVE_DATA_FOLDER", "Test: Nothing is saved into the data folder; choose another folder."},
    {"MSG_CODE_NOTHING_TO_SAVE", "Test: There are no coded rows to save."},
    {"MSG_CODE_SAVED", "Test: Saved:"},
    {"MSG_CODE_UNSAVED", "Test: The coded titles have not been saved. Discard them?"},
    {"MSG_CODE_DISCARD", "Test: Discard"},
    {"MSG_CODE_KEEP", "Test: Keep them"},
    {"MSG_CODE_READING_HEADER", "Test: Reading the column names of"},
    {"MSG_CODE_EXTRA_FIELDS",
     "Test: Rows with more fields than the header: %d; they are saved under extra_1, extra_2, …"},
    {"MSG_CODE_COL_UNIT_GROUP_TITLE", "Test: Unit group title"},
    {"MSG_CODE_MEMORY_BUTTON", "Test: Coding memory…"},
    {"MSG_CODE_DECIDED_BEFORE", "Test: decided before (%d)"},
    {"MSG_CODE_DECIDED_DIFFERENTLY",
     "Test: Decided differently: people chose different codes for this title before; a person should decide."},
    {"MSG_CODE_FLAG_DECIDED_DIFFERENTLY", "Test: decided differently"},
    {"MSG_CODE_MEMORY_FAILED", "Test: The coding memory cannot be used; coding goes on without it:"},
    {"MSG_CODE_MEMORY_READ_ONLY", "Test: The coding memory can only be read; decisions are not kept in it:"},
    {"MSG_CODE_MEMORY_NOT_KEPT", "Test: The decision could not be kept in the coding memory."},
    {"MSG_CODE_APPLY_CHOICE_HINT", "Test: Sets the code on every row with the same title (Enter in the code box, which "
                                   "then goes on to the next row to review). Ctrl+Z undoes it."},
    {"MSG_CODE_APPLY_ROW", "Test: This row only"},
    {"MSG_CODE_APPLY_ROW_HINT",
     "Test: Sets the code on the selected row alone, leaving the other rows with its title as they are."},
    {"MSG_CODE_COUNTS", "Test: Rows: %1 · distinct titles: %2 · to review: %3 · decided by a person: %4"},
    {"MSG_CODE_FILTER", "Test: Show:"},
    {"MSG_CODE_FILTER_ALL", "Test: All rows"},
    {"MSG_CODE_FILTER_REVIEW", "Test: Rows to review"},
    {"MSG_CODE_FILTER_DECIDED", "Test: Rows a person decided"},
    {"MSG_CODE_NEXT_REVIEW", "Test: Next to review"},
    {"MSG_CODE_NEXT_REVIEW_HINT",
     "Test: Goes to the next row marked for review and puts the cursor in the code box (F8)."},
    {"MSG_CODE_NOTHING_TO_REVIEW", "Test: No row is left to review."},
    {"MSG_CODE_ROWS_CHANGED", "Test: Rows changed: %d"},
    {"MSG_CODE_REVIEW_HINT",
     "Test: Rows whose chance is below this, and rows flagged as needing more detail or ambiguous, are marked for "
     "review. At 80, about nine in ten of the rows left unmarked were right on the team's test titles."},
    {"MSG_CODE_DETAIL_ENGLISH", "Test: English:"},
    {"MSG_CODE_DETAIL_ARABIC", "Test: Arabic:"},
    {"MSG_CODE_DETAIL_FRENCH", "Test: French:"},
    {"MSG_CODE_SAVE_INPUT", "Test: The file the titles were read from is never overwritten; choose another name."},
    {"MSG_CODE_SAVED_NOTICES",
     "Test: Some decisions of the saved file could not be restored; those rows were coded again."},
    {"MSG_CODE_COL_OCCUPATION", "Test: Occupation"},
    {"MSG_CODE_COL_OCCUPATION_TITLE", "Test: Occupation title"},
    {"MSG_CODE_COL_FLAG", "Test: Flag"},
    {"MSG_CODE_SCORE_HINT", "Test: The estimated chance, out of 100, that the unit group is right"},
    {"MSG_CODE_NEEDS_DETAIL", "Test: Needs more detail: the title fits many unit groups; add what the work is."},
    {"MSG_CODE_AMBIGUOUS", "Test: Ambiguous: %1 or %2"},
    {"MSG_CODE_FLAG_NEEDS_DETAIL", "Test: needs more detail"},
    {"MSG_CODE_FLAG_AMBIGUOUS", "Test: ambiguous"},
    {"MSG_CODE_LEVEL", "Test: Code to the level of:"},
    {"MSG_CODE_LEVEL_UNIT_GROUP", "Test: Unit group (4 digits)"},
    {"MSG_CODE_LEVEL_OCCUPATION", "Test: Occupation"},
    {"MSG_MEMORY_TITLE", "Test: Coding memory"},
    {"MSG_MEMORY_FILTER", "Test: Show titles or codes containing:"},
    {"MSG_MEMORY_COUNT", "Test: Entries shown: %1 of %2"},
    {"MSG_MEMORY_COL_TITLE", "Test: Job title"},
    {"MSG_MEMORY_COL_LANGUAGE", "Test: Language"},
    {"MSG_MEMORY_COL_CODE", "Test: Code"},
    {"MSG_MEMORY_COL_CODE_TITLE", "Test: Title of the code"},
    {"MSG_MEMORY_COL_COUNT", "Test: Times decided"},
    {"MSG_MEMORY_COL_LAST", "Test: Last decided"},
    {"MSG_MEMORY_COL_STATUS", "Test: Status"},
    {"MSG_MEMORY_LANG_AR", "Test: Arabic"},
    {"MSG_MEMORY_LANG_EN", "Test: English"},
    {"MSG_MEMORY_STALE", "Test: Stale: not in the classification"},
    {"MSG_MEMORY_DELETE", "Test: Delete"},
    {"MSG_MEMORY_DELETE_ASK", "Test: Delete the %d selected entries from the coding memory?"},
    {"MSG_MEMORY_KEEP", "Test: Keep them"},
    {"MSG_MEMORY_CHANGE_CODE", "Test: Change code…"},
    {"MSG_MEMORY_NEW_CODE", "Test: New code for the selected entries:"},
    {"MSG_MEMORY_EXPORT", "Test: Export…"},
    {"MSG_MEMORY_IMPORT", "Test: Import…"},
    {"MSG_MEMORY_CLOSE", "Test: Close"},
    {"MSG_MEMORY_FILE_FILTER", "Test: Coding memory files"},
    {"MSG_MEMORY_EXPORTED", "Test: The coding memory was exported to:"},
    {"MSG_MEMORY_EXPORT_ITSELF", "Test: The coding memory cannot be exported over its own file; choose another name."},
    {"MSG_MEMORY_IMPORTED",
     "Test: Imported: %1 new, %2 agreeing with the memory, %3 differing from it (kept beside it)."},
    {"MSG_MEMORY_BAD_LINES", "Test: Lines not imported: %d"},
    {"MSG_MEMORY_MORE_LINES", "Test: … and %d more"},
    {"MSG_MEMORY_FAILED", "Test: The coding memory could not be read or changed."},
    {"MSG_ACCESSIBLE_PAGES", "Test: Pages"},
    {"MSG_ACCESSIBLE_TREE", "Test: Classification structure"},
    {"MSG_ACCESSIBLE_SEARCH_GRID", "Test: Search results"},
    {"MSG_ACCESSIBLE_A2I_GRID", "Test: ASCO to ISCO cross reference"},
    {"MSG_ACCESSIBLE_I2A_GRID", "Test: ISCO to ASCO cross reference"},
    {"MSG_ACCESSIBLE_SUGGESTIONS", "Test: Suggested codes"},
    {"MSG_ACCESSIBLE_CODED_ROWS", "Test: Coded titles"},
    {"MSG_ACCESSIBLE_CODED_OCCUPATION", "Test: Occupation of the selected row"},
    {"MSG_ACCESSIBLE_MEMORY_GRID", "Test: Coding memory entries"},
};

// Writes one key=text line per entry, as UTF-8, after three leading bytes. A file that cannot be
// opened stops the whole test run.
void writeCatalogue(const QString& fileName, TLanguage language) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the catalogue %s", qPrintable(fileName));
    QByteArray content("\xEF\xBB\xBF");
    for (const auto& entry : kCatalogue)
        content += (entry.first + u'=' + TestCatalogues::text(language, entry.first) + u'\n').toUtf8();
    file.write(content);
}

} // namespace

const QList<SampleOccupation>& sampleOccupations() {
    // Built on the first call; every later call returns the same list.
    static const QList<SampleOccupation> rows = makeOccupations();
    return rows;
}

// Returns the first row with the code. An unknown code stops the run, so a mistyped code in a test
// fails loudly instead of matching nothing.
const SampleOccupation& sampleOccupation(const QString& code) {
    for (const SampleOccupation& row : sampleOccupations())
        if (row.code == code)
            return row;
    qFatal("no sample occupation %s", qPrintable(code));
}

const QList<SampleCrossReference>& sampleA2I() {
    // Holds four rows. The 1111011 row names a code that is not among the sample occupations.
    static const QList<SampleCrossReference> rows{
        {"2221", "2221013", "Nursing professionals", "ممرض عمليات"},
        {"2221", "2221021", "Nursing professionals", "ممرض عيادة"},
        {"2222", "2222015", "Midwifery and nursing", "قابلة"},
        {"1111", "1111011", "Legislators", "مشرع"},
    };
    return rows;
}

const QList<SampleCrossReference>& sampleI2A() {
    // The first row repeats the last A2I row. The 2221013 row carries an Arabic title that differs
    // from its title in A2I.
    static const QList<SampleCrossReference> rows{
        {"1111", "1111011", "Legislators", "مشرع"},
        {"5120", "5120011", "Cooks", "طباخ"},
        {"2221", "2221013", "Nursing professionals", "ممرض"},
    };
    return rows;
}

// The caller gives the id. The chained arg calls fill %1 with the table and %2 with the id, and
// the last call fills %3 to %6. For example, table A2I, id 1 and the first A2I row give insert
// into A2I values (1, '2221', '2221013', 'Nursing professionals', '…');.
QString crossReferenceInsert(const QString& table, int id, const SampleCrossReference& row) {
    return QStringLiteral("insert into %1 values (%2, %3, %4, %5, %6);")
        .arg(table)
        .arg(id)
        .arg(quoted(row.internationalCode), quoted(row.arabicCode), quoted(row.internationalTitle),
             quoted(row.arabicTitle));
}

// The code comes first and the frame's own language comes right after it. searchColumns uses the
// same orders, so each header key lines up with the cell below it.
QStringList searchHeaderKeys(TLanguage language) {
    if (language == LangArabic)
        return {"MSG_SEARCH_RESULTS_CODE", "MSG_SEARCH_RESULTS_AR_TITLE", "MSG_SEARCH_RESULTS_EN_TITLE",
                "MSG_SEARCH_RESULTS_FR_TITLE"};
    return {"MSG_SEARCH_RESULTS_CODE", "MSG_SEARCH_RESULTS_EN_TITLE", "MSG_SEARCH_RESULTS_FR_TITLE",
            "MSG_SEARCH_RESULTS_AR_TITLE"};
}

QStringList searchColumns(TLanguage language, const SampleOccupation& row) {
    if (language == LangArabic)
        return {row.code, row.arabicTitle, row.englishTitle, row.frenchTitle};
    return {row.code, row.englishTitle, row.frenchTitle, row.arabicTitle};
}

QStringList crossReferenceHeaderKeys(TLanguage language) {
    // The English order is the exact reverse of the Arabic one, and crossReferenceColumns keeps
    // the same pair of orders.
    if (language == LangArabic)
        return {"MSG_GRID_AR_TITLE", "MSG_GRID_AR_CODE", "MSG_GRID_INT_CODE", "MSG_GRID_INT_TITLE"};
    return {"MSG_GRID_INT_TITLE", "MSG_GRID_INT_CODE", "MSG_GRID_AR_CODE", "MSG_GRID_AR_TITLE"};
}

QStringList crossReferenceColumns(TLanguage language, const SampleCrossReference& row) {
    if (language == LangArabic)
        return {row.arabicTitle, row.arabicCode, row.internationalCode, row.internationalTitle};
    return {row.internationalTitle, row.internationalCode, row.arabicCode, row.arabicTitle};
}

QList<QStringList> crossReferenceRows(TLanguage language, const QList<SampleCrossReference>& rows) {
    // Keeps the order of rows, so the result can be compared directly with gridRows of the
    // matching grid.
    QList<QStringList> shown;
    for (const SampleCrossReference& row : rows)
        shown.append(crossReferenceColumns(language, row));
    return shown;
}

QString sampleDatabaseSql() {
    // The schema comes first, then the 13 occupation rows, then A2I with ids 1 to 4 and I2A with
    // ids 1 to 3. Each insert ends with its own semicolon.
    QString sql = kClassificationSchema;
    for (const SampleOccupation& row : sampleOccupations())
        sql += occupationInsert(row);
    for (qsizetype i = 0; i < sampleA2I().size(); ++i)
        sql += crossReferenceInsert(QStringLiteral("A2I"), static_cast<int>(i + 1), sampleA2I()[i]);
    for (qsizetype i = 0; i < sampleI2A().size(); ++i)
        sql += crossReferenceInsert(QStringLiteral("I2A"), static_cast<int>(i + 1), sampleI2A()[i]);
    return sql;
}

TestCatalogues::TestCatalogues() {
    // A folder that cannot be made stops the run. Both files are written and the settings pointed
    // at them before any program built alongside reads them.
    if (!fDir.isValid())
        qFatal("no temporary folder for the catalogues");
    writeCatalogue(file(LangArabic), LangArabic);
    writeCatalogue(file(LangEnglish), LangEnglish);
    use();
}

void TestCatalogues::use() const {
    // Can be called again to point the settings back at these two files after something else has
    // changed them.
    settings.setArabicResFile(file(LangArabic));
    settings.setEnglishResFile(file(LangEnglish));
}

QString TestCatalogues::file(TLanguage language) const {
    return fDir.filePath(language == LangArabic ? QStringLiteral("arabic.txt") : QStringLiteral("english.txt"));
}

QString TestCatalogues::text(TLanguage language, const QString& key) {
    // Returns the first entry with the key. The Arabic text is the same text with a fixed Arabic
    // prefix, so the two catalogues differ on every key. An unknown key stops the run.
    for (const auto& entry : kCatalogue)
        if (entry.first == key)
            return language == LangArabic ? QStringLiteral("ع ") + entry.second : entry.second;
    qFatal("no test catalogue text %s", qPrintable(key));
}

QStringList TestCatalogues::texts(TLanguage language, const QStringList& keys) {
    // Keeps the order of keys, so the list can be compared with headers read left to right.
    QStringList texts;
    for (const QString& key : keys)
        texts.append(text(language, key));
    return texts;
}
