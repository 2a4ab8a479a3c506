#pragma once

#include "classification/UCrossRef.h"
#include "platform/UObject.h"

#include <QString>

class TSQLiteDatabase;
class TSQLiteTable;

// The queries over the two cross-reference tables, A2I (ASCO to ISCO) and I2A (ISCO to
// ASCO), on a database it holds without owning. Every query returns a new list that
// belongs to the caller, rows in the table's own order.
class TCrossRefController : public TObject {
public:
    TSQLiteDatabase* Database() const { return fDatabase; }
    void setDatabase(TSQLiteDatabase* database) { fDatabase = database; }

    TCrossReferenceList loadA2IData();
    TCrossReferenceList loadI2AData();
    // The A2I rows with data in the ISCO title, the ASCO code or the Arabic title.
    TCrossReferenceList searchA2I(const QString& data);
    // The I2A rows with data in the ISCO code, the ISCO title or the Arabic title.
    TCrossReferenceList searchI2A(const QString& data);

private:
    TCrossReferenceList runQuery(const QString& sql, const QStringList& values);
    static TCrossReferenceList readCrossReferences(TSQLiteTable& table);

    TSQLiteDatabase* fDatabase = nullptr;
};
