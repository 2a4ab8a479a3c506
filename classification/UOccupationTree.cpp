/*
 * Builds and runs the occupation statements over the held database. load reads every row in code
 * order, either by sorting only the ids and placing the rows in memory, or by one sorted
 * statement. The searches build a TSQLQuery with placeholders and bound values. runQuery then runs
 * it, and readOccupations turns each row into a TOccupation whose texts are slices of the result's
 * shared text block.
 */
#include "classification/UOccupationTree.h"

#include "classification/USQLiteDatabase.h"
#include "core/UUtils.h"

#include <QHash>
#include <optional>

namespace {

// The sort column is picked from fixed texts, since a bound parameter in order by would sort by a
// constant.
QString orderText(int orderField, int orderType) {
    QString text;
    switch (orderField) {
    case ofCode: text = QStringLiteral("order by code "); break;
    case ofArabicTitle: text = QStringLiteral("order by ar_title "); break;
    case ofEnglishTitle: text = QStringLiteral("order by en_title "); break;
    case ofFrenshTitle: text = QStringLiteral("order by fr_title "); break;
    default: break;
    }
    if (orderType == otDescending)
        text += QStringLiteral("DESC");
    else if (orderType == otAscending)
        text += QStringLiteral("ASC");
    return text;
}

// "nurse" becomes "%nurse%", a match anywhere in the column. A "%" or "_" in the text still acts
// as a wildcard.
QString containing(const QString& text) { return u'%' + text + u'%'; }

std::vector<std::int32_t> idsInCodeOrder(TSQLiteDatabase& database) {
    std::vector<std::int32_t> ids;
    const auto inCodeOrder = database.GetTable(QStringLiteral("select id from occupation order by code asc"));
    ids.reserve(static_cast<size_t>(inCodeOrder->RowCount()));
    for (; !inCodeOrder->Eof(); inCodeOrder->Next())
        ids.push_back(inCodeOrder->FieldAsInteger(0));
    return ids;
}

// The rows in the order of their ids; nothing when the ids do not name one row each.
std::optional<TOccupationList> inOrderOf(const std::vector<std::int32_t>& ids, TOccupationList rows) {
    // Counts that differ mean some row has no id of its own in the list.
    if (ids.size() != rows.size())
        return std::nullopt;
    QHash<std::int32_t, size_t> places;
    places.reserve(static_cast<qsizetype>(ids.size()));
    for (size_t place = 0; place < ids.size(); ++place)
        places.insert(ids[place], place); // a repeated id leaves a place that no row takes
    // Every slot starts empty, so a slot already filled marks a second row with the same id.
    TOccupationList ordered(rows.size());
    for (auto& row : rows) {
        const auto place = places.constFind(row->Id());
        // With ids {5, 3, 5}, places ends as {5→2, 3→1}. The rows 5 and 3 fill slots 2 and 1, and
        // the second row 5 finds slot 2 taken, so nothing is returned.
        if (place == places.cend() || ordered[*place])
            return std::nullopt;
        ordered[*place] = std::move(row);
    }
    return ordered;
}

} // namespace

TOccupationTree::TOccupationTree(TSQLiteDatabase* database) : fDatabase(database) {}

TOccupationList TOccupationTree::load() {
    // Kept for both fallbacks: a failed id read and ids that do not match the rows.
    const TSQLQuery sorted{QStringLiteral("select * from occupation order by code asc"), {}};
    // Sorting whole rows by code, SQLite would hold them all a second time while they are
    // read. It sorts only their ids, and the rows, read in the table's order, are put in
    // theirs. Ids that are not one to a row leave the rows to be read sorted whole, and so
    // does a table whose ids cannot be read, which then fails as that statement does.
    std::vector<std::int32_t> ids;
    try {
        ids = idsInCodeOrder(*fDatabase);
    } catch (const ESQLiteException&) {
        return runQuery(sorted);
    }
    // When the rows cannot be placed, those read are dropped and the table is read a second time,
    // sorted whole.
    if (auto ordered = inOrderOf(ids, runQuery({QStringLiteral("select * from occupation"), {}})))
        return std::move(*ordered);
    return runQuery(sorted);
}

TOccupationList TOccupationTree::searchByCode(const QString& code, int orderField, int orderType) {
    return runQuery(codeQuery(code, orderField, orderType));
}

TOccupationList TOccupationTree::searchByKeyword(const QString& title, const QString& description,
                                                 const QString& skillLevel, int orderField, int orderType) {
    return runQuery(keywordQuery(title, description, skillLevel, orderField, orderType));
}

TSQLQuery TOccupationTree::codeQuery(const QString& code, int orderField, int orderType) {
    // A prefix match: "2511" binds "2511%".
    return {QStringLiteral("select * from occupation where (code like ?) ") + orderText(orderField, orderType),
            {code + u'%'}};
}

TSQLQuery TOccupationTree::keywordQuery(const QString& title, const QString& description, const QString& skillLevel,
                                        int orderField, int orderType) {
    QString sql = QStringLiteral("select * from occupation ");
    QStringList values;
    bool hasCondition = false;
    // The first condition opens with where and each later one with and.
    const auto openCondition = [&sql, &hasCondition] {
        sql += hasCondition ? QStringLiteral(" and ") : QStringLiteral(" where ");
        hasCondition = true;
    };

    // The skill-level branch writes its where itself, so it must run before any openCondition.
    // Each character adds one alternative. For "34" the statement gets "(code like ?) or (code
    // like ?)" with "%______3%" and "%______4%": six underscores put the level at the seventh
    // place or later.
    if (!skillLevel.isEmpty()) {
        QStringList levelConditions;
        for (const QChar level : skillLevel) {
            levelConditions.append(QStringLiteral("(code like ?)"));
            values.append(u'%' + QStringLiteral("______") + level + u'%');
        }
        sql += QStringLiteral("where (") + levelConditions.join(QStringLiteral(" or ")) + u')';
        hasCondition = true;
    }
    // Only the blank test trims; the pattern binds the title as passed, spaces included.
    if (!Trim(title).isEmpty()) {
        openCondition();
        sql += QStringLiteral("(ar_title like ? or en_title like ? or fr_title like ?)");
        values << containing(title) << containing(title) << containing(title);
    }
    if (!Trim(description).isEmpty()) {
        openCondition();
        sql += QStringLiteral("(ar_description like ? or en_description like ? or fr_description like ? "
                              "or detailed_description like ?)");
        // Four placeholders take four values, one per description column.
        for (int i = 0; i < 4; ++i)
            values << containing(description);
    }
    sql += u' ' + orderText(orderField, orderType);
    return {sql, values};
}

TOccupationList TOccupationTree::runQuery(const TSQLQuery& query) {
    const auto table = fDatabase->GetTable(query);
    return readOccupations(*table);
}

TOccupationList TOccupationTree::readOccupations(TSQLiteTable& table) {
    TOccupationList list;
    // GetTable names the columns only from the first row, so an empty result has none, and
    // FieldIndex would raise EFieldNotFound.
    if (table.Eof())
        return list;
    // Each index is looked up once, by name and without regard to case, so a missing column fails
    // before any record is made.
    const int id = table.FieldIndex(QStringLiteral("id"));
    const int code = table.FieldIndex(QStringLiteral("code"));
    const int arTitle = table.FieldIndex(QStringLiteral("ar_title"));
    const int enTitle = table.FieldIndex(QStringLiteral("en_title"));
    const int frTitle = table.FieldIndex(QStringLiteral("fr_title"));
    const int arDescription = table.FieldIndex(QStringLiteral("ar_description"));
    const int enDescription = table.FieldIndex(QStringLiteral("en_description"));
    const int frDescription = table.FieldIndex(QStringLiteral("fr_description"));
    const int detailedDescription = table.FieldIndex(QStringLiteral("detailed_description"));
    list.reserve(static_cast<size_t>(table.RowCount()));
    for (; !table.Eof(); table.Next()) {
        auto occupation = std::make_unique<TOccupation>();
        occupation->setId(table.FieldAsInteger(id));
        // Each record shares the table's text block, which it keeps alive after the table is gone,
        // and keeps only offsets into it.
        occupation->setTexts(
            {table.Texts(),
             {table.FieldSlice(code), table.FieldSlice(arTitle), table.FieldSlice(enTitle), table.FieldSlice(frTitle),
              table.FieldSlice(arDescription), table.FieldSlice(enDescription), table.FieldSlice(frDescription),
              table.FieldSlice(detailedDescription)}});
        list.push_back(std::move(occupation));
    }
    return list;
}
