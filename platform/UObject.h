#pragma once

// The root of the program's plain records: what a tree node or a grid row can carry
// and own without knowing its type.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;
};
