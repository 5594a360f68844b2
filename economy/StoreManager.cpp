/*
 * Fills the store screen for the shop that is open and answers its questions about prices, parking
 * and icons. StorePoint first sets the panel, content root, card template and slots, then calls
 * OpenStore, which records the shop and builds one card per item from the template. Prices depend
 * on that recorded shop, so the same item can cost different amounts in different shops. The
 * detail panel comes back here for the price and a free slot when a deal is made. Icons come
 * either from packaged content or from a picture in the data folder.
 */
#include "economy/StoreManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/FarmManager.h"
#include "economy/ListLayout.h"
#include "economy/ParkStore.h"
#include "economy/StoreCard.h"
#include "economy/StoreItemInfoManager.h"
#include "engine/content/Resources.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Paths.h"
#include "engine/text/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace
{
const char* TypeName(StoreItem::ItemType t)
{
    switch (t)
    {
    case StoreItem::ItemType::Vehicle:
        return "Vehicle";
    case StoreItem::ItemType::Implement:
        return "Implement";
    case StoreItem::ItemType::Food:
        return "Food";
    case StoreItem::ItemType::Seed:
        return "Seed";
    }
    return "";
}

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which the bytes of accented UTF-8 letters can be where char is signed.
std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Text made up of nothing but blanks gives an empty string. For "  ab " the first kept index is 2
// and the last is 3, so the length is 3 - 2 + 1 = 2.
std::string Trim(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}
} // namespace

void StoreManager::IconType::Reflect(TypeInfo<IconType>& type)
{
    type.Field("iconName", &IconType::iconName).Field("icon", &IconType::icon);
}

void StoreManager::Reflect(TypeInfo<StoreManager>& type)
{
    type.Field("panelStore", &StoreManager::panelStore)
        .Field("parkStores", &StoreManager::parkStores)
        .Field("contentStoreItems", &StoreManager::contentStoreItems)
        .Field("storeCardPrefab", &StoreManager::storeCardPrefab)
        .Field("storePoint", &StoreManager::storePoint)
        .Field("iconTypes", &StoreManager::iconTypes)
        .Method("SetTimeScale", &StoreManager::SetTimeScale);
}

void StoreManager::Awake() { Instance = this; }

// Leaves Instance alone if another manager has already taken it over.
void StoreManager::OnDestroy()
{
    if (Instance.get() == this)
        Instance = nullptr;
}

// Looks the item up by name in the catalogue on each call. With no open shop the factor is 1, so
// the plain catalogue price is returned; a factor of 1.2 turns 50000 into 60000. An empty result
// means there is no farm, catalogue or entry, and callers decide how to show that.
std::optional<float> StoreManager::PriceOf(const StoreItem& item)
{
    FarmManager* farm = FarmManager::instance.get();
    if (!farm || !farm->packingPrefabsGame)
        return std::nullopt;
    std::unique_ptr<ProductStats> stats = farm->packingPrefabsGame->GetProductStats(item.itemName);
    if (!stats)
        return std::nullopt;
    StoreManager* store = Instance.get();
    StorePoint* point = store ? store->storePoint.get() : nullptr;
    const float factor = point ? point->percentSeller : 1.0f;
    return factor * static_cast<float>(stats->fipePrice);
}

std::string StoreManager::CardText(const StoreItem& item, StorePoint::StoreType type, std::optional<float> price)
{
    // A line with no catalogue entry has no price: the card says so and its buy is refused.
    const std::string p = price ? Format(Culture::PtBR(), "{0}", *price) : std::string("indisponível");
    if (type == StorePoint::StoreType::Simple)
        return Format(Culture::PtBR(), "{0}\r\nR$ {1}\r\n{2}", item.itemName, p, item.itemBrand);
    return Format(Culture::PtBR(),
                  "Modelo: {0}\r\nMarca: {1}\r\nPotência: {2}\r\nTipo: {3}\r\nPeso: {4}\r\nPreço: {5}\r", item.itemName,
                  item.itemBrand, item.itemHP, TypeName(item.itemType), item.itemWeight, p);
}

// Rebuilds the card list from scratch. It writes the shop's name into the caller's items, which is
// why the list is taken by non-const reference.
void StoreManager::OpenStore(std::vector<StoreItem>& storeItems, const std::string& storeName,
                             StorePoint::StoreType storeType, StorePoint* point)
{
    // Must be set before the cards are built, because PriceOf reads the price factor from it.
    storePoint = point;
    RectTransform* content = contentStoreItems.get();
    GameObject* tmpl = storeCardPrefab ? storeCardPrefab->gameObject() : nullptr;
    if (content)
        for (Transform* child : content->transform()->children())
            if (child->gameObject() != tmpl && !child->gameObject()->destroyPending())
            {
                child->gameObject()->SetActive(false);
                Destroy(child->gameObject());
            }
    cards_.clear();
    if (tmpl)
        tmpl->SetActive(false);
    if (content && tmpl)
    {
        auto* tmplRt = tmpl->GetComponent<RectTransform>();
        int i = 0;
        for (StoreItem& item : storeItems)
        {
            GameObject* copy = Instantiate(tmpl, content->transform());
            copy->SetName(tmpl->name() + " " + item.itemName);
            auto* card = copy->GetComponent<StoreCard>();
            // Set before the copy below, so that the card's own item carries the shop name that
            // FinalizeBuy later passes to the wallet.
            item.storeName = storeName;
            // Each card owns a copy, so it stays valid if the shop's vector changes or goes away.
            card->storeItem = std::make_shared<StoreItem>(item);
            card->storeType = storeType;
            // An icon that cannot be loaded leaves the template's picture in place; the card is
            // still usable.
            if (Image* icon = card->iconProduct.get())
                if (std::shared_ptr<Sprite> sprite = LoadSprite(item.iconPath))
                    ShowSprite(*icon, *sprite);
            if (Text* text = card->statsProduct.get())
                text->text = CardText(item, storeType, PriceOf(item));
            if (auto* rt = copy->GetComponent<RectTransform>(); rt && tmplRt)
                PlaceInGrid(*rt, *tmplRt, i, 3, 12.0f);
            // The template was switched off above, so its copy is shown explicitly, once its
            // content and place are set.
            copy->SetActive(true);
            cards_.emplace_back(card);
            ++i;
        }
    }
    // A purchase hid the list; a shop opens on it.
    if (StoreItemInfoManager* info = StoreItemInfoManager::Instance.get())
        if (GameObject* list = info->StoreRect.get())
            list->SetActive(true);
    if (GameObject* panel = panelStore.get())
        panel->SetActive(true);
}

bool StoreManager::CheckParkAvailable()
{
    return std::any_of(parkStores.begin(), parkStores.end(), [](const Ref<ParkStore>& s) { return s && !s->Taken(); });
}

// Takes the first free slot in list order and skips references that are no longer alive. It
// reserves nothing: until the caller does, a second call can return the same slot. A slot at
// height 0.5 gives a position at height 2.5.
std::optional<StoreManager::ParkInfo> StoreManager::GetParkLocation()
{
    for (const Ref<ParkStore>& s : parkStores)
        if (ParkStore* slot = s.get(); slot && !slot->Taken())
            return ParkInfo{slot->transform()->position() + Vector3{0.0f, 2.0f, 0.0f}, slot->transform()->eulerAngles(),
                            slot};
    return std::nullopt;
}

void StoreManager::SetTimeScale(float timeScale) { Time::timeScale = timeScale; }

std::shared_ptr<Sprite> StoreManager::LoadSprite(const std::string& path)
{
    if (path.empty())
    {
        Log::Info("Path inválido para carregar sprite. ");
        return nullptr;
    }
    const std::string prefix = "Resources/";
    // The prefix decides the source for good: a packaged icon that is missing is not searched for
    // on disk.
    if (path.rfind(prefix, 0) == 0)
    {
        std::string resource = path.substr(prefix.size());
        // Resources are addressed without an extension, so "Resources/icons/plow.png" becomes
        // "icons/plow". A dot followed later by a slash belongs to a folder name and is kept, as
        // in "icons.v2/plow".
        if (auto dot = resource.find_last_of('.');
            dot != std::string::npos && resource.find('/', dot) == std::string::npos)
            resource.erase(dot);
        std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>(resource);
        if (!sprite)
            Log::Info("Sprite não encontrado na Resources: " + resource);
        return sprite;
    }
    const std::optional<std::filesystem::path> file = Paths::ResolveDataFile(path);
    // An unresolved path and one that is not a regular file, such as a folder, end the same way.
    if (!file || !std::filesystem::is_regular_file(*file))
    {
        Log::Info("Arquivo não encontrado no disco: " + path);
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<Texture2D>();
    if (bytes.empty() || !texture->LoadImage(bytes))
    {
        Log::Info("Falha ao carregar imagem do disco: " + path);
        return nullptr;
    }
    // Only the file and texture are filled in. ShowSprite tells such a picture from a packaged one
    // by its empty assetPath.
    auto sprite = std::make_shared<Sprite>();
    sprite->file = file->string();
    sprite->texture = std::move(texture);
    return sprite;
}

void StoreManager::ShowSprite(Image& image, const Sprite& sprite)
{
    // A packaged sprite is named by its path; a picture from the disk is drawn from its own texture.
    if (!sprite.assetPath.empty())
    {
        image.sprite = sprite.assetPath;
        image.texture = nullptr;
    }
    else
        image.texture = sprite.texture;
}

// Tries the most specific part of the category first. For "Machines/Tractors" the whole table is
// searched for "tractors" and only then for "machines". Case is ignored, and blanks around a
// segment are trimmed, though not those in the table's names. No match gives an empty string.
std::string StoreManager::GetIconByType(const std::string& iconType) const
{
    if (iconType.empty() || iconTypes.empty())
        return {};
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (start <= iconType.size())
    {
        std::size_t end = iconType.find('/', start);
        if (end == std::string::npos)
            end = iconType.size();
        // Skips empty segments from leading, trailing or doubled slashes: "a//b" gives "a" and
        // "b".
        if (end > start)
            segments.push_back(iconType.substr(start, end - start));
        // When no slash is left, end is the text's length, so this step moves start past it and
        // ends the loop.
        start = end + 1;
    }
    for (auto it = segments.rbegin(); it != segments.rend(); ++it)
    {
        const std::string wanted = Lower(Trim(*it));
        for (const IconType& entry : iconTypes)
            if (!entry.iconName.empty() && Lower(entry.iconName) == wanted)
            {
                Log::Info("Ícone encontrado: " + entry.icon + " (buscando '" + wanted + "')");
                return entry.icon;
            }
    }
    return {};
}

// Leaves out cards that are gone or waiting for destruction, so the result can be shorter than the
// list built by OpenStore. The pointers are not owning and should not be kept.
std::vector<StoreCard*> StoreManager::cards() const
{
    std::vector<StoreCard*> out;
    for (const Ref<StoreCard>& c : cards_)
        if (StoreCard* card = c.get(); card && !card->gameObject()->destroyPending())
            out.push_back(card);
    return out;
}
