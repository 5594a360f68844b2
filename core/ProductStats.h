#pragma once
#include <string>

/// Result of a price look-up in the product catalogue; each look-up makes a new one.
struct ProductStats
{
    std::string category;
    int fipePrice = 0; ///< reference price, whole reais
};
