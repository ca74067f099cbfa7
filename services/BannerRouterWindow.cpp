/*
 * Draws one banner from a static list that all windows of the class share, and switches between
 * the banner's view and the view for having none. Awake merges the scene's samples into the list;
 * OnOpen then draws, sets the views and the picture, and records the show. The drawn banner stays
 * in myFile as a copy, so the next draw can avoid it.
 */
#include "services/BannerRouterWindow.h"

#include <algorithm>

#include "engine/reflect/ClassRegistry.h"
#include "engine/render/RenderAssets.h"
#include "engine/time/Random.h"
#include "engine/ui/UIImage.h"

REGISTER_CLASS(BannerRouterWindow, WindowBase)

void BannerRouterWindow::BannerFile::Describe(engine::ClassBuilder<BannerFile>& c) {
    c.Field("checksum", &BannerFile::checksum).Field("sprite", &BannerFile::sprite);
}

void BannerRouterWindow::Describe(engine::ClassBuilder<BannerRouterWindow>& c) {
    c.Field("sampleBanners", &BannerRouterWindow::sampleBanners)
        .Field("bannerView", &BannerRouterWindow::bannerView)
        .Field("noBannerView", &BannerRouterWindow::noBannerView)
        .Field("bannerImage", &BannerRouterWindow::bannerImage);
}

void BannerRouterWindow::Awake() {
    WindowBase::Awake();
    for (const BannerFile& sample : sampleBanners) {
        // The list outlives a window, so without this check a second start would add the same
        // samples again.
        const bool known = std::any_of(downloaded.begin(), downloaded.end(),
                                       [&](const BannerFile& f) { return f.checksum == sample.checksum; });
        if (!known) downloaded.push_back(sample);
    }
}

void BannerRouterWindow::LoadBanner(const std::string& checksum) {
    if (downloaded.empty()) {
        myFile.reset();
        return;
    }
    if (!checksum.empty()) {
        for (const BannerFile& file : downloaded) {
            if (file.checksum == checksum) {
                myFile = file;
                return;
            }
        }
        myFile = downloaded[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(downloaded.size())))];
        return;
    }
    // With A and B downloaded and B shown, only A is a choice; with B alone nothing is left and
    // the refill below lets B repeat.
    std::vector<const BannerFile*> choices;
    for (const BannerFile& file : downloaded)
        if (!myFile || file.checksum != myFile->checksum) choices.push_back(&file);
    if (choices.empty())
        for (const BannerFile& file : downloaded)
            choices.push_back(&file);
    myFile = *choices[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(choices.size())))];
}

void BannerRouterWindow::OnOpen() {
    WindowBase::OnOpen();
    LoadBanner("");
    if (engine::Object* view = bannerView.Get()) view->SetActive(myFile.has_value());
    if (engine::Object* view = noBannerView.Get()) view->SetActive(!myFile.has_value());
    if (myFile) {
        if (engine::UIImage* image = bannerImage.Get())
            image->SetSprite(engine::RenderAssets::SpriteAt(myFile->sprite));
    }
    // Recorded without a banner too, then with an empty checksum.
    sentEvents.push_back({"BANNER_SHOW", myFile ? myFile->checksum : std::string()});
}
