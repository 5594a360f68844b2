#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine
{
/// The full-screen ad the stand-in networks show: a window with the ad's text and "Fechar".
class AdPlaceholder : public Behaviour
{
    ENGINE_COMPONENT(AdPlaceholder, Behaviour)
  public:
    static void Reflect(TypeInfo<AdPlaceholder>& type);
    /// Shows an ad; onClosed runs when the player closes it.
    static void Show(const std::string& text, std::function<void()> onClosed);
    /// The ad on screen, or null.
    static AdPlaceholder* Current();
    const std::string& text() const { return text_; }
    /// What "Fechar" does.
    void Close();

  protected:
    void OnGUI() override;
    void OnDestroy() override;

  private:
    std::string text_;
    std::function<void()> onClosed_;
};

/// The first ad network's SDK, as a stand-in: loads succeed (or fail as scripted) a frame later; a shown ad
/// opens the placeholder, records an impression and a paid value, and closes with the placeholder. Every
/// callback runs on the main loop and is dropped once its ad or view is gone.
namespace adnet
{
struct AdAccess;
struct AdError
{
    std::string message;
};
struct AdValue
{
    long long value = 0;
    std::string currencyCode;
};
struct Reward
{
    std::string type;
    double amount = 0.0;
};
struct AdRequest
{
    std::vector<std::string> keywords;
};

/// How the stand-in answers a unit id: loads fail with failText when it is not empty.
struct UnitScript
{
    std::string failText;
    bool failToShow = false;
};
void ScriptUnit(const std::string& unitId, UnitScript script);
void ClearScripts();

void Initialize(std::function<void()> onComplete);

/// Events of a full-screen ad.
struct FullScreenEvents
{
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
};

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd>
{
  public:
    FullScreenEvents events;
    bool CanShowAd() const { return loaded_ && !shown_ && !destroyed_; }
    std::string GetResponseInfo() const { return "stand-in response for " + unitId_; }
    void Destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }

  protected:
    void ShowWith(std::function<void()> beforeClose);
    std::string unitId_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
    friend struct AdAccess;
};

class InterstitialAd : public FullScreenAd
{
  public:
    static void Load(const std::string& unitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<InterstitialAd>, const AdError*)> callback);
    void Show();
};

class RewardedAd : public FullScreenAd
{
  public:
    static void Load(const std::string& unitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<RewardedAd>, const AdError*)> callback);
    void Show(std::function<void(const Reward&)> onReward);
};

/// A standard banner at the bottom of the screen, drawn until destroyed.
class BannerView
{
  public:
    explicit BannerView(std::string unitId);
    ~BannerView();
    void LoadAd(const AdRequest& request);
    void Destroy();
    bool loaded() const { return loaded_; }
    const std::string& unitId() const { return unitId_; }

  private:
    std::string unitId_;
    bool loaded_ = false;
    Ref<GameObject> object_; // "BANNER(Clone)": a canvas with the banner's picture at the bottom
};
/// Banners loaded and not yet destroyed.
int LiveBanners();
} // namespace adnet

/// The second ad network's ready-made scene components: show a banner, an interstitial, a rewarded ad.
class AdsInitializer : public Behaviour
{
    ENGINE_COMPONENT(AdsInitializer, Behaviour)
  public:
    std::string gameId;
    static void Reflect(TypeInfo<AdsInitializer>& type);
};
class BannerAdsB : public Behaviour
{
    ENGINE_COMPONENT(BannerAdsB, Behaviour)
  public:
    static void Reflect(TypeInfo<BannerAdsB>& type);
    void ShowBannerAd();
    bool shown = false;
};
class InterstitialAdsB : public Behaviour
{
    ENGINE_COMPONENT(InterstitialAdsB, Behaviour)
  public:
    static void Reflect(TypeInfo<InterstitialAdsB>& type);
    void ShowAd();
};
class RewardedAdsB : public Behaviour
{
    ENGINE_COMPONENT(RewardedAdsB, Behaviour)
  public:
    static void Reflect(TypeInfo<RewardedAdsB>& type);
    void ShowAd();
};

/// The application store's asset-pack delivery, as a stand-in: a pack is installed unless the data folder
/// holds "asset_packs/<name>.json" ({"progress": [0.1, 0.5], "error": "NetworkError"}), which plays one
/// progress step a frame and then ends with its error (or none).
enum class AssetPackError
{
    NoError = 0,
    Unavailable,
    PackUnavailable,
    InvalidRequest,
    DownloadNotFound,
    ApiNotAvailable,
    NetworkError,
    AccessDenied,
    InsufficientStorage,
    InternalError
};
const char* AssetPackErrorName(AssetPackError e);

class AssetPackRequest
{
  public:
    bool IsDone() const { return done_; }
    float DownloadProgress() const { return progress_; }
    AssetPackError Error() const { return error_; }
    const std::string& name() const { return name_; }

  private:
    friend class AssetPackService;
    std::string name_;
    bool done_ = false;
    float progress_ = 0.0f;
    AssetPackError error_ = AssetPackError::NoError;
    std::vector<float> steps_;
    std::size_t next_ = 0;
    AssetPackError endError_ = AssetPackError::NoError;
};

class AssetPackService
{
  public:
    static std::shared_ptr<AssetPackRequest> RetrieveAssetPack(const std::string& name);
    /// One frame of a scripted download.
    static void Step(AssetPackRequest& request);
};
} // namespace engine
