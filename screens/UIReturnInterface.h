#pragma once

#include <cstdint>

class EntityBase;

// The window that welcomes the player back after time was skipped. Until the windows arrive it is one object
// that counts its openings.
class UIReturnInterface {
public:
    // The one window.
    static UIReturnInterface* instance();

    void Open(EntityBase* entity);
    void Close() { open_ = false; }
    bool IsOpen() const { return open_; }
    // How many times the window was opened.
    int32_t OpenCount() const { return openCount_; }

    void ResetForTests();

private:
    bool open_ = false;
    int32_t openCount_ = 0;
};
