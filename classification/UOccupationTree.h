#pragma once

#include "classification/UOccupation.h"
#include "platform/UObject.h"

#include <QString>

class TSQLiteDatabase;
class TSQLiteTable;
struct TSQLQuery;

// The sort columns (orderField) and directions (orderType) the two searches take.
enum TOrderField : int { ofCode = 1, ofArabicTitle = 2, ofEnglishTitle = 3, ofFrenshTitle = 4 };
enum TOrderType : int { otDescending = 1, otAscending = 2 };

// The occupation queries over an open database, which it holds without owning.
// Every query returns a new list that belongs to the caller; the criteria reach the
// engine as bound values, so no text of theirs changes what a statement does.
class TOccupationTree : public TObject {
public:
    explicit TOccupationTree(TSQLiteDatabase* database);
    TSQLiteDatabase* Database() const { return fDatabase; }

    // Every occupation in ascending code order: a code comes after each of its prefixes.
    TOccupationList load();
    // The occupations whose code begins with code (taken as passed; "%" and "_" act as
    // wildcards). orderField 1 to 4 sorts by code, Arabic, English or French title;
    // orderType 1 is descending, 2 ascending.
    TOccupationList searchByCode(const QString& code, int orderField, int orderType);
    // The occupations with title in one of their titles, description in one of their
    // descriptions, and one of the skill-level characters at the seventh place of the
    // code or later; a blank title or description and an empty skillLevel set no condition.
    TOccupationList searchByKeyword(const QString& title, const QString& description, const QString& skillLevel,
                                    int orderField, int orderType);

    // The statements the two searches run.
    static TSQLQuery codeQuery(const QString& code, int orderField, int orderType);
    static TSQLQuery keywordQuery(const QString& title, const QString& description, const QString& skillLevel,
                                  int orderField, int orderType);

private:
    TOccupationList runQuery(const TSQLQuery& query);
    static TOccupationList readOccupations(TSQLiteTable& table);

    TSQLiteDatabase* fDatabase;
};
