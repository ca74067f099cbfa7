#pragma once

// What one part of a data-built dialog shows: every record of the dialog derives from it. It holds nothing itself;
// the dialog picks the part for a record by the record's exact class.
class UIDialogData {
public:
    virtual ~UIDialogData() = 0;

protected:
    UIDialogData() = default;
    UIDialogData(const UIDialogData&) = default;
    UIDialogData& operator=(const UIDialogData&) = default;
};

inline UIDialogData::~UIDialogData() = default;
