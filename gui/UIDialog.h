#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/TypeSerialized.h"
#include "gui/windows/UIDialogButton.h"
#include "gui/windows/UIDialogData.h"
#include "gui/windows/UIDialogPart.h"
#include "gui/windows/WindowBase.h"
#include "player/Item.h"
#include "services/AdTag.h"

// The one window for whatever has no window of its own: a confirmation, a shortage, a timer with a speed-up, a
// name to type, a video to watch. A caller describes it as a title and a list of records; each record is shown by
// a part taken from the pool, or copied from the template linked to the record's class, elements in the element
// panel and buttons in the button panel, in record order.
//
// Closing: a button runs only its own action. Every other close (the close button, the back key, the background,
// another window closing all) runs the cancel action, then the actions of the buttons marked CallOnClose, in
// button order.
class UIDialog : public WindowBase {
public:
    using Action = std::function<void()>;
    using Data = UIDialogData;
    using Record = std::shared_ptr<const Data>;
    using Button = std::shared_ptr<const UIDialogButton::Data>;

    class Label : public Data {
    public:
        std::string Text;
        Label() = default;
        explicit Label(std::string text) : Text(std::move(text)) {}
    };
    class ItemList : public Data {
    public:
        std::string Message;
        std::vector<Item> Items;
        ItemList() = default;
        ItemList(std::vector<Item> items, std::string message) : Message(std::move(message)), Items(std::move(items)) {}
    };
    // The same list with a button on each cell that buys what is missing.
    class ItemListBuy : public ItemList {
    public:
        using ItemList::ItemList;
    };
    class Progressbar : public Data {
    public:
        std::shared_ptr<engine::Sprite> Icon;
        int32_t Current = 0;
        int32_t Max = 0;
        Progressbar() = default;
        Progressbar(int32_t current, int32_t max, std::shared_ptr<engine::Sprite> icon = nullptr)
            : Icon(std::move(icon)), Current(current), Max(max) {}
    };
    // A storage's fill with what is about to be added.
    class StorageProgressbar : public Progressbar {
    public:
        int32_t Addition = 0;
        StorageProgressbar() = default;
        StorageProgressbar(int32_t current, int32_t max, int32_t addition,
                           std::shared_ptr<engine::Sprite> icon = nullptr)
            : Progressbar(current, max, std::move(icon)), Addition(addition) {}
    };
    // Counts down to a second of the game clock; Current is the seconds already gone.
    class TimerProgressbar : public Progressbar {
    public:
        Action OnSpeedup;
        Action OnTimerReached;
        int64_t TargetTime = 0;
        TimerProgressbar() = default;
        TimerProgressbar(int64_t targetTime, int32_t length, Action onTimerReached = {}, Action onSpeedup = {},
                         std::shared_ptr<engine::Sprite> icon = nullptr);
    };
    class TextInput : public Data {
    public:
        std::string backgroundText;
        std::function<void(const std::string&)> onChange;
        TextInput() = default;
        TextInput(std::string text, std::function<void(const std::string&)> change)
            : backgroundText(std::move(text)), onChange(std::move(change)) {}
    };
    // Offers the item for watching a rewarded video.
    class VideoButton : public Data {
    public:
        Item RecievedItem;
        Action OnWatched;
        AdTag ActionID;
        VideoButton() = default;
        VideoButton(Item recievedItem, AdTag actionID, Action onWatched = {})
            : RecievedItem(std::move(recievedItem)), OnWatched(std::move(onWatched)), ActionID(std::move(actionID)) {}
        // A text that names no known tag is taken as "unidentified".
        VideoButton(Item recievedItem, std::string_view actionID, Action onWatched = {})
            : VideoButton(std::move(recievedItem), AdTag(actionID), std::move(onWatched)) {}
    };

    // Which part shows a record class: a template in `links`, a live part in `existing` and `pool`.
    struct TypeLink {
        TypeSerialized DataType;
        engine::Ref<UIDialogPart> Prefab;

        static void Describe(engine::ClassBuilder<TypeLink>& c);
    };

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Object> elementPanel;
    engine::Ref<engine::Object> buttonPanel;
    std::vector<TypeLink> links;
    // The parts in use, in record order, and those put aside.
    std::vector<TypeLink> existing;
    std::vector<TypeLink> pool;
    engine::Ref<engine::Button> closeButton;
    // Runs when the dialog closes other than through one of its buttons.
    Action onClose;

    // The record form: the cancel action replaces the pending one.
    static void Show(const std::string& title, Action onCancel, std::vector<Record> records);
    static void Show(const std::string& title, std::vector<Record> records);
    // The message form: a top label, the message over the items, then the buttons. On an open dialog it adds to
    // the pending close action; on a closed one it starts afresh.
    static void Show(const std::string& title, const std::string& dialog, const std::string& topDialog,
                     const std::vector<Item>& items, const std::vector<Button>& buttons);
    static void Show(const std::string& title, const std::string& dialog, const std::vector<Button>& buttons);
    static void Show(const std::string& title, const std::string& dialog, const std::vector<Item>& items,
                     const std::vector<Button>& buttons);
    // The same, once the player is free (the window manager's queue); the records are built when the turn comes.
    static void ShowQueued(const std::string& title, std::vector<Record> records);
    static void ShowQueued(const std::string& title, const std::string& dialog, const std::vector<Button>& buttons);
    static void ShowQueued(const std::string& title, const std::string& dialog, const std::vector<Item>& items,
                           const std::vector<Button>& buttons);
    static void ShowQueued(const std::string& title, const std::string& dialog, const std::string& topDialog,
                           const std::vector<Item>& items, const std::vector<Button>& buttons);

    void Init(const std::string& title, const std::vector<Record>& elements);
    // A button's action: the cancel action is dropped, the dialog closes, then the action runs.
    Action ExecuteAndClose(Action action);

    // The records the parts in use show, in record order.
    const std::vector<Record>& Shown() const { return shown_; }

    static void Describe(engine::ClassBuilder<UIDialog>& c);

protected:
    void Awake() override;
    void OnClose() override;

private:
    static std::vector<Record> MessageRecords(const std::string& dialog, const std::string& topDialog,
                                              const std::vector<Item>& items, const std::vector<Button>& buttons);
    void ShowMessage(const std::string& title, std::vector<Record> records);
    void Pull(const Record& record);

    std::vector<Record> shown_;
};
