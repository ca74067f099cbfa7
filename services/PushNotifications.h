#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The local reminders. When the application is paused the reminder maker asks every sender for its messages;
// until it comes only the message form and the sender's interface are here.
class PushNotifications {
public:
    // One local reminder: the text key, the seconds until it is due, a tag naming its kind, and the values of
    // the text's placeholders.
    class Message {
    public:
        Message(std::string key, int64_t seconds, std::string tag, std::vector<std::string> args)
            : key(std::move(key)), seconds(seconds), tag(std::move(tag)), args(std::move(args)) {}

        std::string key;
        int64_t seconds = 0;
        std::string tag;
        std::vector<std::string> args;
    };

    // Something that may want reminders; none for no reminder.
    class ISender {
    public:
        virtual ~ISender() = default;
        virtual std::optional<std::vector<Message>> PushMessage() = 0;
    };
};
