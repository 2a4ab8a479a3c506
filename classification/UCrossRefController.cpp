/*
 * Runs the cross-reference queries: each public method gives runQuery a SQL text and its bound
 * values, runQuery fetches the table from the held database, and readCrossReferences turns each
 * row into a record whose texts are slices of the result's shared block.
 */
#include "classification/UCrossRefController.h"

#include "classification/USQLiteDatabase.h"

namespace {

// One LIKE pattern per placeholder, matching data anywhere in the field: "nurse" becomes "%nurse%"
// three times.
QStringList threeTimes(const QString& data) {
    const QString pattern = u'%' + data + u'%';
    return {pattern, pattern, pattern};
}

} // namespace

TCrossReferenceList TCrossRefController::loadA2IData() { return runQuery(QStringLiteral("select * from A2I"), {}); }

TCrossReferenceList TCrossRefController::loadI2AData() { return runQuery(QStringLiteral("select * from I2A"), {}); }

TCrossReferenceList TCrossRefController::searchA2I(const QString& data) {
    return runQuery(QStringLiteral("select * from A2I where int_title like ? or ar_code like ? or ar_title like ?"),
                    threeTimes(data));
}

TCrossReferenceList TCrossRefController::searchI2A(const QString& data) {
    return runQuery(QStringLiteral("select * from I2A where int_code like ? or int_title like ? or ar_title like ?"),
                    threeTimes(data));
}

TCrossReferenceList TCrossRefController::runQuery(const QString& sql, const QStringList& values) {
    // setDatabase must come before any query.
    Q_ASSERT(fDatabase);
    const auto table = fDatabase->GetTable(sql, values);
    return readCrossReferences(*table);
}

TCrossReferenceList TCrossRefController::readCrossReferences(TSQLiteTable& table) {
    TCrossReferenceList list;
    // An empty result returns before the columns are looked up by name.
    if (table.Eof())
        return list;
    // Column positions are found once, not per row.
    const int id = table.FieldIndex(QStringLiteral("id"));
    const int internationalCode = table.FieldIndex(QStringLiteral("int_code"));
    const int arabicCode = table.FieldIndex(QStringLiteral("ar_code"));
    const int internationalTitle = table.FieldIndex(QStringLiteral("int_title"));
    const int arabicTitle = table.FieldIndex(QStringLiteral("ar_title"));
    list.reserve(static_cast<size_t>(table.RowCount()));
    for (; !table.Eof(); table.Next()) {
        auto crossReference = std::make_unique<TCrossReference>();
        crossReference->setId(table.FieldAsInteger(id));
        // The four texts are slices of the one block every record of this result shares; a later
        // setter moves that record's texts to a block of their own.
        crossReference->setTexts({table.Texts(),
                                  {table.FieldSlice(internationalCode), table.FieldSlice(arabicCode),
                                   table.FieldSlice(internationalTitle), table.FieldSlice(arabicTitle)}});
        list.push_back(std::move(crossReference));
    }
    return list;
}
