#pragma once
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "vehicles/ISellable.h"

/// A place where the farmer sells an owned machine back: a trigger that notices the machine driven or pulled
/// into it, an offer on the phone that falls from 70 % to 25 % of the catalogue price as its worked hours grow
/// to 100, and a sale button. The offer is bound to the one machine it was made for.
class ResalePoint : public engine::Behaviour
{
    ENGINE_COMPONENT(ResalePoint, engine::Behaviour)
  public:
    using SellableTypes = ::SellableTypes;
    static constexpr float kRefusalSeconds = 5.0f;
    static constexpr float kSaleWait = 0.5f;
    static constexpr float kAttendantDelay = 1.0f;

    std::string resaleName = "Ponto de venda";      ///< the payer on the Pix transfer
    engine::Ref<engine::GameObject> visibleTrigger; ///< shown while a machine is ready for sale
    int saleValue = 0;
    std::string category;
    std::vector<SellableTypes> sellableTypes;
    engine::Ref<engine::Text> productName;
    engine::Ref<engine::Text> productWorkedHours;
    engine::Ref<engine::Text> productPriceResale;
    engine::Ref<engine::Image> productIcon;
    engine::Ref<engine::Button> buttonSale;

    static void Reflect(engine::TypeInfo<ResalePoint>& type);

    /// The machine last noticed (its object carries the ISellable), or none.
    engine::GameObject* objectToSale() const { return objectToSale_.get(); }
    ISellable* sellable() const;
    /// Computes the offer for the machine on the point and shows it on the phone.
    void ShowVehicleStats();
    /// The attendant's call when the farmer walks up to him: the offer follows a second later.
    void AttendantReached();
    /// The sale button: sells the machine the offer was made for, over about a second.
    engine::Routine SaleProduct();
    /// Takes the machine out of the saved lists and the live lists, each found by GUID; false (with the
    /// reason) when it is not sold.
    bool RemoveFromGameData(ISellable& sellable);
    bool Accepts(SellableTypes type) const;
    bool selling() const { return sale_.running(); }
    /// Some collider of the machine is inside the trigger now.
    bool Holds(const engine::GameObject* machine) const;

    /// R((0.7 - 0.45 t) × price), t the worked hours within 0..100 over 100.
    static int Offer(int fipePrice, float workedHours);

  protected:
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  private:
    struct Inside
    {
        engine::Ref<engine::Collider> collider;
        engine::Ref<engine::GameObject> machine;
    };
    static engine::GameObject* MachineOf(const engine::Collider& c);
    void Notice(engine::GameObject& machine);
    void ShowReady(bool on);
    void ClearOffer();

    engine::Ref<engine::GameObject> objectToSale_;
    std::vector<Inside> inside_;
    // The offer shown: the machine it was made for, by GUID.
    std::string offerGuid_;
    engine::RoutineHandle sale_;
};
