#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

/// What a buying silo pays for grain, per kilogram: a base price per 60-kg sack times the month's factor.
class MarketFloating : public engine::Behaviour
{
    ENGINE_COMPONENT(MarketFloating, engine::Behaviour)
  public:
    static inline engine::Ref<MarketFloating> instance;
    using MonthTable = std::vector<float>; ///< twelve factors, month index 0 to 11

    float MilhoPreco = 60.0f; ///< reais per 60-kg sack
    float SojaPreco = 120.0f;
    float GirassolPreco = 52.0f;
    float TrigoPreco = 75.0f;
    MonthTable Milho{1.41f, 1.22f, 1.34f, 1.06f, 0.76f, 1.11f, 1.28f, 1.34f, 1.44f, 1.5f, 1.5f, 1.5f};
    MonthTable Soja{1.41f, 1.22f, 1.34f, 1.01f, 0.76f, 1.16f, 1.33f, 1.39f, 1.49f, 1.5f, 1.47f, 1.5f};
    MonthTable Girassol{1.29f, 1.15f, 1.24f, 1.04f, 0.87f, 1.11f, 1.2f, 1.27f, 1.34f, 1.35f, 1.33f, 1.35f};
    MonthTable Trigo{1.46f, 1.27f, 1.39f, 1.06f, 0.81f, 1.16f, 1.28f, 1.34f, 1.44f, 1.45f, 1.42f, 1.45f};

    static void Reflect(engine::TypeInfo<MarketFloating>& type);

    /// Reais per kilogram in the clock's month now; 1 for anything that is not one of the four grains.
    float GetMarketFloat(const std::string& cultureName) const;
    /// The same for a given month index.
    float PriceIn(const std::string& cultureName, int month) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
