#pragma once

#include "platform/UObject.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One row of a cross-reference table between ASCO and ISCO codes.
class TCrossReference : public TObject {
public:
    std::int32_t Id() const { return fId; }
    void setId(std::int32_t id) { fId = id; }
    const QString& InternationalCode() const { return fInternationalCode; }
    void setInternationalCode(const QString& code) { fInternationalCode = code; }
    const QString& ArabicCode() const { return fArabicCode; }
    void setArabicCode(const QString& code) { fArabicCode = code; }
    const QString& InternationalTitle() const { return fInternationalTitle; }
    void setInternationalTitle(const QString& title) { fInternationalTitle = title; }
    const QString& ArabicTitle() const { return fArabicTitle; }
    void setArabicTitle(const QString& title) { fArabicTitle = title; }

private:
    std::int32_t fId = 0;
    QString fInternationalCode;
    QString fArabicCode;
    QString fInternationalTitle;
    QString fArabicTitle;
};

// A query's cross-reference rows in row order; the holder owns the records.
using TCrossReferenceList = std::vector<std::unique_ptr<TCrossReference>>;
