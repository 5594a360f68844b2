/*
 * Registers the platform's component types by hand and holds the owner token for posts without an
 * object.
 */
#include "engine/platform/Ads.h"
#include "engine/platform/FilePickerWindow.h"
#include "engine/platform/PlatformModule.h"
#include "engine/reflect/TypeInfo.h"

namespace engine
{
void RegisterPlatformTypes()
{
    RegisterType<FilePickerWindow>();
    RegisterType<AdPlaceholder>();
    RegisterType<AdsInitializer>();
    RegisterType<BannerAdsB>();
    RegisterType<InterstitialAdsB>();
    RegisterType<RewardedAdsB>();
}

std::shared_ptr<void> ProcessToken()
{
    // The static reference keeps weak pointers to the token lockable between frames.
    static std::shared_ptr<void> token = std::make_shared<int>(0);
    return token;
}
} // namespace engine
