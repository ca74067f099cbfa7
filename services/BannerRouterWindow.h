#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/ClassBuilder.h"
#include "gui/windows/WindowBase.h"

namespace engine {
class UIImage;
}

// A window that shows one downloaded cross-promotion banner. The downloads come later: for now the list of
// downloaded banners is set by tests and content (none by default), and the statistics events are recorded.
class BannerRouterWindow : public WindowBase {
public:
    // One downloaded banner: its checksum and the picture it shows.
    struct BannerFile {
        std::string checksum;
        std::string sprite;
        static void Describe(engine::ClassBuilder<BannerFile>& c);
    };
    static inline std::vector<BannerFile> downloaded;
    // The statistics events sent, each its name and the banner's checksum.
    struct SentEvent {
        std::string name;
        std::string checksum;
        bool operator==(const SentEvent&) const = default;
    };
    static inline std::vector<SentEvent> sentEvents;

    // The banner shown now, or none.
    std::optional<BannerFile> myFile;

    // With a checksum, the banner of that checksum, or else a random one; with an empty checksum a random one,
    // other than the current one when there are several; none when nothing is downloaded.
    void LoadBanner(const std::string& checksum);

    // Banners the scene brings along (the demo's sample), added to the downloaded ones when it starts.
    std::vector<BannerFile> sampleBanners;
    // The two views and the banner's picture.
    engine::Ref<engine::Object> bannerView;
    engine::Ref<engine::Object> noBannerView;
    engine::Ref<engine::UIImage> bannerImage;

    static void Describe(engine::ClassBuilder<BannerRouterWindow>& c);

protected:
    void Awake() override;
    void OnOpen() override;
};
