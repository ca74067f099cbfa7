#pragma once

#include "engine/core/Behaviour.h"
#include "engine/reflect/ClassBuilder.h"

// The windows demo's dialog buttons: each shows the data-built dialog in one of its forms, and one queues two
// dialogs so that the second waits for the first to close.
class DemoDialogs : public engine::Behaviour {
public:
    void ShowConfirmation();
    void ShowBuyList();
    void ShowStorageBar();
    void ShowTimer();
    void ShowInput();
    void ShowVideo();
    void QueueTwo();

    static void Describe(engine::ClassBuilder<DemoDialogs>& c);
};
