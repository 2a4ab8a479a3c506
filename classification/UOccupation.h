#pragma once

#include "platform/UObject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One entry of the classification, from a major group down to a single occupation.
class TOccupation : public TObject {
public:
    std::int32_t Id() const { return fId; }
    void setId(std::int32_t id) { fId = id; }
    const QString& Code() const { return fCode; }
    void setCode(const QString& code) { fCode = code; }
    const QString& ArabicTitle() const { return fArabicTitle; }
    void setArabicTitle(const QString& title) { fArabicTitle = title; }
    const QString& EnglishTitle() const { return fEnglishTitle; }
    void setEnglishTitle(const QString& title) { fEnglishTitle = title; }
    const QString& FrenshTitle() const { return fFrenshTitle; }
    void setFrenshTitle(const QString& title) { fFrenshTitle = title; }
    const QString& ArabicDescription() const { return fArabicDescription; }
    void setArabicDescription(const QString& description) { fArabicDescription = description; }
    const QString& EnglishDescription() const { return fEnglishDescription; }
    void setEnglishDescription(const QString& description) { fEnglishDescription = description; }
    const QString& FrenshDescription() const { return fFrenshDescription; }
    void setFrenshDescription(const QString& description) { fFrenshDescription = description; }
    const QString& DetailedDescription() const { return fDetailedDescription; }
    void setDetailedDescription(const QString& description) { fDetailedDescription = description; }

private:
    std::int32_t fId = 0;
    QString fCode;
    QString fArabicTitle;
    QString fEnglishTitle;
    QString fFrenshTitle;
    QString fArabicDescription;
    QString fEnglishDescription;
    QString fFrenshDescription;
    QString fDetailedDescription;
};

// A query's occupations in row order; the holder owns the records.
using TOccupationList = std::vector<std::unique_ptr<TOccupation>>;
