/*
 * Turns a sack price and a month factor into a price per kilogram. GetMarketFloat takes the month
 * from WalletSettings and leaves the rest to PriceIn, so both give the same result for the same
 * month.
 */
#include "economy/MarketFloating.h"

#include "core/WeatherManager.h"
#include "economy/WalletSettings.h"

void MarketFloating::Reflect(engine::TypeInfo<MarketFloating>& type)
{
    type.Field("MilhoPreco", &MarketFloating::MilhoPreco)
        .Field("SojaPreco", &MarketFloating::SojaPreco)
        .Field("GirassolPreco", &MarketFloating::GirassolPreco)
        .Field("TrigoPreco", &MarketFloating::TrigoPreco)
        .Field("Milho", &MarketFloating::Milho)
        .Field("Soja", &MarketFloating::Soja)
        .Field("Girassol", &MarketFloating::Girassol)
        .Field("Trigo", &MarketFloating::Trigo);
}

void MarketFloating::Awake() { instance = this; }

void MarketFloating::OnDestroy()
{
    // An older instance destroyed late must not clear the handle of a newer one.
    if (instance.get() == this)
        instance = nullptr;
}

float MarketFloating::GetMarketFloat(const std::string& cultureName) const
{
    return PriceIn(cultureName, WalletSettings::CurrentMonth());
}

float MarketFloating::PriceIn(const std::string& cultureName, int month) const
{
    const MonthTable* table = nullptr;
    float base = 0.0f;
    if (cultureName == "Milho")
        table = &Milho, base = MilhoPreco;
    else if (cultureName == "Soja")
        table = &Soja, base = SojaPreco;
    else if (cultureName == "Girassol")
        table = &Girassol, base = GirassolPreco;
    else if (cultureName == "Trigo")
        table = &Trigo, base = TrigoPreco;
    // The bound is the table's real size, since the tables are reflected fields and may differ in
    // length.
    if (!table || month < 0 || month >= static_cast<int>(table->size()))
        return 1.0f;
    // Per kilogram first, then the month's factor, in single precision.
    const float perKilo = base / 60.0f;
    // Soja in month 4: 120 / 60 = 2 per kilogram, times 0.76 gives 1.52.
    return (*table)[static_cast<std::size_t>(month)] * perKilo;
}
