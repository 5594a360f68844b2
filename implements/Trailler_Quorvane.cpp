/*
 * Holds a trailer's load and moves it: in from other machines, out into a silo or onto silage
 * piles. StockDown starts an unloading or asks a running one to stop. A silo unloading then
 * advances through SiloStep, called from Update, and a silage one through the coroutine
 * GroundDropRoutine. Both use offsetDrop as the running flag and cancelDrop as the stop request,
 * and they finish in EndSiloUnloading or EndGroundDrop, which reset that state. The load itself
 * belongs to TrailerImplementStats, and the fill plane is drawn from it.
 */
#include "implements/Trailler_Quorvane.h"

#include <algorithm>
#include <cctype>

#include "core/FarmManager.h"
#include "economy/MarketFloating.h"
#include "economy/Money.h"
#include "economy/WalletSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/text/Format.h"
#include "engine/text/Random.h"
#include "engine/ui/Toast.h"
#include "implements/HitchModule.h"
#include "implements/ImplementWork.h"
#include "implements/SilageManager.h"
#include "implements/SiloManager.h"
#include "implements/TrailerImplementStats.h"
#include "vehicles/SimpleVehicleController.h"
#include "world/AnimationCode.h"

using namespace engine;

namespace
{
// Each silage portion ramps the stream up, holds it and ramps it down, so it lasts about 0.25 +
// 1.0 + 0.25 = 1.5 seconds.
constexpr float kRampSeconds = 0.25f;
constexpr float kHoldSeconds = 1.0f;

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
} // namespace

void Trailler_Quorvane::Reflect(TypeInfo<Trailler_Quorvane>& type)
{
    type.Field("rootCategory", &Trailler_Quorvane::rootCategory)
        .Field("category", &Trailler_Quorvane::category)
        .Field("useTrailer", &Trailler_Quorvane::useTrailer)
        .Field("RayDropPoint", &Trailler_Quorvane::RayDropPoint)
        .Field("wheels", &Trailler_Quorvane::wheels)
        .Field("feet", &Trailler_Quorvane::feet)
        .Field("hitched", &Trailler_Quorvane::hitched)
        .Field("trailerImplementStats", &Trailler_Quorvane::trailerImplementStats)
        .Field("mainDoorParticle", &Trailler_Quorvane::mainDoorParticle)
        .Field("lock_product", &Trailler_Quorvane::lock_product)
        .Field("fillPlane", &Trailler_Quorvane::fillPlane)
        .Field("dropFillPlane", &Trailler_Quorvane::dropFillPlane)
        .Field("scrollSpeed", &Trailler_Quorvane::scrollSpeed)
        .Method("StockDown", &Trailler_Quorvane::StockDown)
        .Method("UpdateFillPlane", &Trailler_Quorvane::UpdateFillPlane)
        .Method("LoadAtStart", &Trailler_Quorvane::LoadAtStart);
}

void Trailler_Quorvane::Start()
{
    if (!trailerImplementStats)
        trailerImplementStats = GetComponent<TrailerImplementStats>();
    // These strings match the names registered with Method in Reflect; a rename has to change
    // both.
    Invoke("UpdateFillPlane", 1.0f);
    Invoke("LoadAtStart", 3.0f);
    SetStream(0.0f);
}

// Falls back to a component lookup, so callers get the stats even before Start has filled the
// field.
TrailerImplementStats* Trailler_Quorvane::Stats() const
{
    if (TrailerImplementStats* s = trailerImplementStats.get())
        return s;
    return GetComponent<TrailerImplementStats>();
}

SeedType* Trailler_Quorvane::Load() const
{
    TrailerImplementStats* s = Stats();
    return s ? s->seedType.get() : nullptr;
}

// Gate for StockUp, TakeFrom and the parking hold. Once it is true, Stats() and its seedType are
// known to be present, which StockUp relies on when it dereferences them.
bool Trailler_Quorvane::IsContainer() const { return useTrailer && RayDropPoint && Load(); }

void Trailler_Quorvane::ShowOtherProductRefusal() const
{
    if (const SeedType* load = Load())
        Toast::Show(
            Format("<color=red>Esse Trailler j\xC3\xA1 possui {0}KG de {1}. N\xC3\xA3o pode abastecer um produto "
                   "diferente.</color>",
                   load->seedStock, ProductName(*load)),
            5.0f);
}

void Trailler_Quorvane::SetStream(float weight)
{
    if (SkinnedMeshRenderer* stream = dropFillPlane.get())
        stream->SetBlendShapeWeight(0, weight);
}

TransferResult Trailler_Quorvane::StockUp(const std::string& productForAdd_Name, float amount, const TransferRule& rule)
{
    if (!IsContainer())
        return {};
    TrailerImplementStats* stats = Stats();
    // The leading :: reaches the free function, which this method's own name would otherwise hide.
    TransferResult r = ::StockUp(*stats->seedType, stats->maxCapacity, productForAdd_Name, amount, rule);
    UpdateFillPlane();
    // Turns on the full marker once the load reaches capacity; StockDown turns it off again when
    // an unloading is about to start.
    if (stats->seedType->seedStock >= stats->maxCapacity)
        if (GameObject* full = lock_product.get(); full && !full->activeSelf())
            full->SetActive(true);
    return r;
}

TransferResult Trailler_Quorvane::TakeFrom(SeedType& sender, float amount, const TransferRule& rule)
{
    if (!IsContainer())
        return {};
    // The sender cannot give more than it holds: a request for 50 from a stock of 20 offers 20.
    const float offered = std::min(amount, sender.seedStock);
    // Written as a negated comparison so that a NaN amount is refused along with zero and negative
    // ones.
    if (!(offered > 0.0f))
        return {};
    TransferResult r = StockUp(ProductName(sender), offered, rule);
    // Only what was accepted leaves the sender: if 12 of 20 fit, 8 stay. A full transfer sets
    // exactly zero, so no rounding remainder keeps the sender from counting as empty.
    sender.seedStock = r.moved >= sender.seedStock ? 0.0f : sender.seedStock - r.moved;
    return r;
}

void Trailler_Quorvane::FixedUpdate()
{
    // Left on its stand a container stays where it was parked: its free wheels and the stand alone let it
    // creep, over a long session into the lanes and a silo's bay. A planter or plough holds itself.
    if (controller || !IsContainer())
        return;
    if (Rigidbody* rb = GetComponent<Rigidbody>())
        parked_.Step(*rb, Time::fixedDeltaTime);
}

void Trailler_Quorvane::UpdateFillPlane()
{
    TrailerImplementStats* stats = Stats();
    SkinnedMeshRenderer* plane = fillPlane.get();
    // The capacity test also guards the division below.
    if (!useTrailer || !plane || !stats || !stats->seedType || !(stats->maxCapacity > 0.0f))
        return;
    // The blend weight is a percentage: 1250 kg in a trailer of 5000 gives 25.
    plane->SetBlendShapeWeight(0, stats->seedType->seedStock / stats->maxCapacity * 100.0f);
}

void Trailler_Quorvane::LoadAtStart()
{
    SeedType* load = Load();
    SkinnedMeshRenderer* plane = fillPlane.get();
    FarmManager* farm = FarmManager::instance.get();
    if (!load || !plane || !farm)
        return;
    std::string name = ProductName(*load);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which the bytes of accented letters can be.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::shared_ptr<Material> grain;
    if (StartsWith(name, "milho"))
        grain = farm->milhoGraos;
    else if (StartsWith(name, "soja"))
        grain = farm->sojaGraos;
    else if (StartsWith(name, "girassol"))
        grain = farm->girassolGraos;
    else if (StartsWith(name, "trigo"))
        grain = farm->trigoGraos;
    // A name with none of these prefixes keeps the materials already on the meshes.
    if (!grain)
        return;
    plane->sharedMaterials = {grain};
    if (SkinnedMeshRenderer* stream = dropFillPlane.get())
        stream->sharedMaterials = {grain};
}

void Trailler_Quorvane::Update()
{
    // A running unloading goes on by itself, whoever drives now.
    const Unloading running = unloading_;
    SimpleVehicleController* tractor = controller.get();
    if (tractor && tractor->isActive)
    {
        if (hitched)
            for (const Wheel& w : wheels)
                w.PlaceVisual();
        if (useTrailer)
        {
            if (WorkControlPressed() && AnswersWorkControl(WorkAnswer::WhileTractorDriven, true, true))
                StockDown();
            if (offsetDrop && RayDropPoint && dropFillPlane)
            {
                // Grows only while an unloading runs, sliding the texture along the stream; both
                // end methods set it back to zero.
                offsetY += scrollSpeed * Time::deltaTime;
                if (Material* m = dropFillPlane->material())
                    m->SetTextureOffset("_MainTex", {0.0f, offsetY});
            }
        }
    }
    // The copy shows that it was running before this frame's input, the live value that it still
    // is. A cancel pressed in this frame only sets cancelDrop, so this step is the one that ends
    // the unloading.
    if (running == Unloading::Silo && unloading_ == Unloading::Silo)
        SiloStep();
}

void Trailler_Quorvane::StockDown()
{
    if (!useTrailer || !RayDropPoint)
        return;
    if (AnimationCode* door = mainDoorParticle.get(); door && !door->isOpen)
    {
        Toast::Show("<color=red>Atenção, a porta de despejo está fechada!</color>", 5.0f);
        return;
    }
    // A second press only requests the stop. offsetDrop stays true until the next SiloStep or the
    // coroutine notices cancelDrop and does the clean-up.
    if (offsetDrop)
    {
        cancelDrop = true;
        SetStream(0.0f);
        return;
    }
    SeedType* load = Load();
    if (!load)
        return;
    if (GameObject* full = lock_product.get())
        full->SetActive(false);
    cancelDrop = false;
    if (ProductName(*load).find("Silage_") != std::string::npos)
    {
        // Set before the coroutine starts: should it finish at once, EndGroundDrop has to be the
        // last to write these.
        unloading_ = Unloading::Ground;
        offsetDrop = true;
        groundRoutine_ = StartCoroutine(GroundDropRoutine());
        return;
    }
    // Grain goes only into a silo: it is never dropped on the ground.
    bool hit = false;
    // A ray that meets nothing also forgets the remembered silo; one that meets something other
    // than a silo just ends the press.
    SiloManager* silo = SiloManager::Below(RayDropPoint->position(), kDropRay, hit);
    if (!hit)
    {
        siloManager = nullptr;
        return;
    }
    if (!silo)
        return;
    // The price is read once per unloading, so a market change halfway does not affect the running
    // sale. For an own silo it stays 0.
    price_ = 0.0f;
    if (!silo->isOwner)
    {
        const MarketFloating* market = MarketFloating::instance.get();
        // Refused before any unloading state is set, so the load stays in the trailer.
        if (!market)
        {
            Log::Warning("Venda recusada: " + silo->_name + " sem tabela de preços");
            return;
        }
        price_ = market->GetMarketFloat(ProductName(*load));
    }
    siloManager = silo;
    silo->trailerToStockDown = this;
    // Kept as text because the payment and the log need the name even when the silo itself is gone
    // by then.
    payer_ = silo->_name;
    unloading_ = Unloading::Silo;
    offsetDrop = true;
    saleTotal_ = 0.0f;
    unloaded_ = 0.0f;
    unloadedGrain_ = ProductName(*load);
    selling_ = !silo->isOwner;
    SiloStep();
}

void Trailler_Quorvane::SiloStep()
{
    SeedType* load = Load();
    SiloManager* silo = siloManager.get();
    // Every reason to stop meets here: a cancel, a missing or empty load, or a silo that no longer
    // exists.
    if (cancelDrop || !load || load->seedStock <= 0.0f || !silo)
    {
        EndSiloUnloading();
        return;
    }
    const std::string grain = ProductName(*load);
    SeedType& entry = silo->EntryFor(grain);
    const float most = static_cast<float>(silo->maxProductAmount);
    // The limit applies to an own silo only; a buying silo takes whatever arrives.
    if (silo->isOwner && entry.seedStock >= most)
    {
        Toast::Show("O silo está cheio, não é possível descarregar mais.");
        EndSiloUnloading();
        return;
    }
    // The rate is scaled by frame time and capped by the load, so a step worth 5 kg takes just 3
    // when 3 are left.
    const float amount = std::min(Time::deltaTime * kSiloRate, load->seedStock);
    if (silo->isOwner)
        // The load gives only what fits, so the last step into a nearly full entry loses nothing.
        unloaded_ += Transfer(*load, entry, most, amount, TransferRoutes::TrailerToSilo).moved;
    else
    {
        load->seedStock = std::max(0.0f, load->seedStock - amount);
        // The money only accumulates here and is paid in one sum at the end: 10 kg at 1.5 adds 15.
        saleTotal_ += amount * price_;
        unloaded_ += amount;
    }
    SetStream(load->seedStock > 0.0f ? 100.0f : 0.0f);
    UpdateFillPlane();
    if (load->seedStock <= 0.0f)
        EndSiloUnloading();
}

void Trailler_Quorvane::EndSiloUnloading()
{
    // What was sold is paid on every way out: a finished sale, a cancel, a lost silo, a trailer taken away.
    if (saleTotal_ > 0.0f)
    {
        const float total = saleTotal_;
        // Cleared before the payment, so a further call finds nothing left to pay.
        saleTotal_ = 0.0f;
        SeedType* load = Load();
        const std::string grain = load ? ProductName(*load) : std::string();
        if (WalletSettings* wallet = WalletSettings::instance.get())
            wallet->AddMoney(money::RoundHalfEven(total), payer_);
        else
            Log::Warning("Venda sem carteira: R$" + Format(Culture::Invariant(), "{0:F2}", total) + " de " + grain);
        Log::Info(Format(Culture::Invariant(), "Venda finalizada: R${0:F2} acumulado de {1}", total, grain));
    }
    // What left the trailer, for whoever reads the log after a session (a sale's price with it).
    if (unloaded_ > 0.0f)
    {
        std::string line =
            Format(Culture::Invariant(), "Descarga em {0}: {1:F3} kg de {2}", payer_, unloaded_, unloadedGrain_);
        if (selling_)
            line += Format(Culture::Invariant(), " a R${0:F4}/kg", price_);
        Log::Info(line);
        unloaded_ = 0.0f;
    }
    unloading_ = Unloading::None;
    offsetDrop = false;
    offsetY = 0.0f;
    SeedType* load = Load();
    // An emptied trailer loses its grain name, while one cancelled halfway keeps it. This comes
    // after the sale log, which still reads the name from the load.
    if (load && load->seedStock <= 0.0f)
    {
        load->seedName = "";
        if (SiloManager* silo = siloManager.get())
            silo->UnloadingEmptied(this);
    }
}

bool Trailler_Quorvane::DropOnSilagePiles(const Vector3& point, const std::string& name, float kg)
{
    SilageManager* piles = SilageManager::Instance.get();
    if (!piles || !piles->silageMaps)
        return false;
    // The pile call's effect is judged by comparing the sum over all piles before and after it:
    // 400 and then 450 means the portion was taken, an unchanged sum means it was not.
    auto total = [piles]
    {
        float sum = 0.0f;
        for (const auto& [key, pile] : *piles->silageMaps)
            if (pile)
                sum += pile->amount;
        return sum;
    };
    const float before = total();
    piles->GenerateFillPlaneVisual(point, name, kg);
    return total() > before;
}

Routine Trailler_Quorvane::GroundDropRoutine()
{
    // The trailer can disappear while the routine waits for a frame, so it holds a Ref and tests
    // it after each wait before touching members.
    Ref<Trailler_Quorvane> self(this);
    auto stopped = [self] { return !self || self->cancelDrop; };
    while (self && self->Load() && self->Load()->seedStock > 0.0f && !self->cancelDrop)
    {
        SeedType& load = *self->Load();
        const SilageManager* piles = SilageManager::Instance.get();
        // The last portion is whatever is left: with 30 kg in the trailer and a portion of 50, it
        // is 30.
        const float drop = std::min(piles ? piles->fixedAmount : kPortion, load.seedStock);
        // Scatters each portion by up to half a metre along x and z around the drop point.
        const Vector3 at =
            self->RayDropPoint->position() + Vector3{Random::Range(-0.5f, 0.5f), 0.0f, Random::Range(-0.5f, 0.5f)};
        // The portion leaves the trailer only once a pile took it.
        if (!groundDrop || !groundDrop(at, ProductName(load), drop))
        {
            Log::Warning("Descarga no chão recusada: nenhum monte recebeu " + ProductName(load));
            break;
        }
        // The whole portion leaves before its stream is played, so a cancel during the animation
        // does not bring it back.
        load.seedStock = std::max(0.0f, load.seedStock - drop);
        self->UpdateFillPlane();
        for (float t = 0.0f; t < kRampSeconds; t += Time::deltaTime)
        {
            // This break leaves only the ramp; the same test after the loop then leaves the outer
            // one.
            if (stopped())
                break;
            // The weight follows elapsed time, not frames: 0.125 s into the ramp it is 50.
            self->SetStream(100.0f * t / kRampSeconds);
            co_await NextFrame{};
        }
        if (stopped())
            break;
        self->SetStream(100.0f);
        for (float t = 0.0f; t < kHoldSeconds; t += Time::deltaTime)
        {
            if (stopped())
                break;
            co_await NextFrame{};
        }
        for (float t = 0.0f; t < kRampSeconds; t += Time::deltaTime)
        {
            if (stopped())
                break;
            self->SetStream(100.0f * (1.0f - t / kRampSeconds));
            co_await NextFrame{};
        }
        if (stopped())
            break;
        self->SetStream(0.0f);
    }
    // Emptying, a cancel and a refused portion all arrive here, provided the trailer still exists.
    if (self)
        self->EndGroundDrop();
}

void Trailler_Quorvane::EndGroundDrop()
{
    unloading_ = Unloading::None;
    offsetDrop = false;
    offsetY = 0.0f;
    SetStream(0.0f);
    // Only an empty load gives up its name; after a cancel the remaining silage keeps it.
    if (SeedType* load = Load(); load && load->seedStock <= 0.0f)
        load->seedName = "";
    UpdateFillPlane();
}

void Trailler_Quorvane::OnDisable()
{
    // The wallet is not touched during a sale, so this pays what has accumulated in saleTotal_
    // when the trailer is switched off halfway.
    if (unloading_ == Unloading::Silo)
        EndSiloUnloading();
}

void Trailler_Quorvane::OnHitchConnected(HitchModule& module)
{
    if (GameObject* f = feet.get())
        f->SetActive(false);
    // A set controller also ends the parking hold in FixedUpdate, leaving the trailer free to
    // follow the tractor.
    controller = module.controller;
    hitched = true;
    Toast::Show(gameObject()->name() + " conectado ao módulo " + module.gameObject()->name());
}

void Trailler_Quorvane::OnHitchDisconnected(HitchModule&)
{
    if (GameObject* f = feet.get())
        f->SetActive(true);
    // With no controller FixedUpdate holds a container in place again. A silo unloading already
    // under way is not stopped here, as Update steps it without a tractor.
    controller = nullptr;
    hitched = false;
    Toast::Show(gameObject()->name() + " desconectado");
}
