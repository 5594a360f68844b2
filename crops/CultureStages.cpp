/*
 * Maps a stage number to its crop, atlas cell, size, yield and quality base. Stages 0 to 15 form
 * four rows of four, so stage / 4 gives the crop and stage % 4 the growth step, while 16 and 17
 * are stubble. The functions keep no changing state.
 */
#include "crops/CultureStages.h"

#include <cctype>

namespace CultureStages
{
std::pair<int, int> GetCultureStageRange(const std::string& name)
{
    if (name == "Milho")
        return {0, 3};
    if (name == "Soja")
        return {4, 7};
    if (name == "Girassol")
        return {8, 11};
    if (name == "Trigo")
        return {12, 15};
    if (name == "Caule")
        return {16, 17};
    return {0, 0};
}

const std::string& GetCultureNameByStage(int stage)
{
    static const std::string milho = "Milho", soja = "Soja", girassol = "Girassol", trigo = "Trigo", caule = "Caule",
                             none = "none";
    switch (stage)
    {
    // The negative stages name the crops in row order, from -1 for Milho to -4 for Trigo.
    case -4:
        return trigo;
    case -3:
        return girassol;
    case -2:
        return soja;
    case -1:
        return milho;
    case 16:
        return caule;
    default:
        break;
    }
    if (stage < 0 || stage > 15)
        return none;
    static const std::string* byRow[] = {&milho, &soja, &girassol, &trigo};
    return *byRow[stage / 4];
}

engine::Vector2 GetMaterialStageOffset(int stage)
{
    if (stage == -1)
        return {0.1f, 0.1f};
    if (stage < 0 || stage > 15)
        return {0.1f, 0.0f};
    // Rows run downwards from 0.75: stage 6 is column 2 of row 1, so its cell starts at (0.5,
    // 0.5).
    return {static_cast<float>(stage % 4) * 0.25f, 0.75f - static_cast<float>(stage / 4) * 0.25f};
}

float GetCultureSizeBStage(int stage)
{
    static const float sizes[18] = {1.0f, 1.5f, 2.5f, 2.5f, 1.0f,  1.5f,  1.5f,  1.5f, 1.5f,
                                    1.5f, 1.5f, 1.5f, 1.0f, 1.15f, 1.25f, 1.75f, 1.0f, 1.0f};
    return stage < 0 || stage > 17 ? 0.0f : sizes[stage];
}

float GET_AMOUNT_BY_STAGE(int stage)
{
    if (stage < 0)
        return 0.0f;
    static const float byRemainder[4] = {0.0f, 0.5f, 1.5f, 5.0f};
    return byRemainder[stage % 4];
}

std::optional<float> QualityBase(int stage)
{
    if (stage < 0 || stage > 15)
        return std::nullopt;
    static const float byRemainder[4] = {0.0f, 5.0f, 15.0f, 90.0f};
    return byRemainder[stage % 4];
}

int GrowStage(const std::string& name, int stage, int currentDay)
{
    auto [first, last] = GetCultureStageRange(name);
    if (stage < 0)
        return first;
    // Soja at stage 5 becomes 6 on day 8 and stays at 5 on day 9. A cut plant keeps its crop's
    // name, so its stubble stage lies above last and does not grow.
    if (stage < last && currentDay % 4 == 0)
        return stage + 1;
    return stage;
}

bool SameCrop(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // The bytes pass through unsigned char because tolower is undefined for negative values other
    // than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
} // namespace CultureStages
